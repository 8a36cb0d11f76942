// When routines resume, and that stopping them, disabling, deactivating or destroying
// their owner does what Routine.h and Component.h say, down to the coroutine's locals.
#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::EndOfFrame;
using Engine::GameObject;
using Engine::NextFrame;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::Runtime;
using Engine::Time;
using Log = std::vector<std::string>;

// The unnamed namespace gives this file a log of its own, separate from the function of the same
// name in the lifecycle tests.
Log& Events() {
    static Log events;
    return events;
}

// Gives for example "O.Update@3". Before the first frame the count is 0, so anything logged during
// setup ends in "@0".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::FrameCount()); }

// What a routine did; shared, so a frame freed after the test body still has it to write to.
struct Tally {
    int resumes = 0;
    int destroyed = 0;
};
using TallyPtr = std::shared_ptr<Tally>;

// A local of the coroutine frame: its destructor tells when the frame is freed.
struct Guard {
    TallyPtr tally;
    // Each Guard is built in place from braces and not copied, so one coroutine frame adds exactly
    // one. A copy would run this destructor again and count twice.
    ~Guard() { ++tally->destroyed; }
};

// Owns routines and logs its per-frame calls with the frame number.
class Owner : public Engine::Component {
public:
    std::function<void(Owner&)> m_onUpdate;
    // Lets a routine find its own handle, which StartRoutine returns only after the routine's
    // first part has run.
    RoutineHandle m_routine;

    void Update() override {
        Events().push_back(At(Name() + ".Update"));
        if (m_onUpdate) m_onUpdate(*this);
    }
    void LateUpdate() override { Events().push_back(At(Name() + ".LateUpdate")); }
    void OnDisable() override { Events().push_back(At(Name() + ".OnDisable")); }
};

Owner* MakeOwner(const std::string& name) { return GameObject::Create(name)->AddComponent<Owner>(); }

// Logs "<name>.<n>@<frame>" at each resume, forever.
Routine EveryFrame(std::string name) {
    // n counts resumes, not frames, so "R.1@2" means that the first resume came in frame 2.
    for (int n = 1;; ++n) {
        co_await NextFrame{};
        Events().push_back(At(name + "." + std::to_string(n)));
    }
}

// Waits for the next frame forever; its guard tells when the frame is gone.
Routine GuardedLoop(TallyPtr tally) {
    // The loop below has no exit, so this local is destroyed only when the suspended coroutine
    // frame is freed from outside.
    Guard guard{tally};
    for (;;) {
        co_await NextFrame{};
        ++tally->resumes;
    }
}

// Starts a child routine from its first part and waits for the child to finish.
Routine ChildRoutine(bool* done) {
    // Runs before the first suspension, so it is logged while the parent is still inside its
    // StartRoutine call.
    Events().push_back(At("child.start"));
    co_await NextFrame{};
    Events().push_back(At("child.end"));
    *done = true;
}

Routine ParentRoutine(Engine::Component* self, bool* childDone) {
    Events().push_back(At("parent.start"));
    // The child runs up to its first co_await within this call, which places "child.start" between
    // the parent's two entries.
    self->StartRoutine(ChildRoutine(childDone));
    Events().push_back(At("parent.started"));
    // The predicate reads the flag through a pointer to the test's variable, so it sees the value
    // the child writes later.
    co_await Engine::WaitUntil{[childDone] { return *childDone; }};
    Events().push_back(At("parent.end"));
}

class Routines : public ::testing::Test {
protected:
    // m_runtime is already built when this clear runs, so the test body starts with an empty log.
    Routines() { Events().clear(); }
    ~Routines() override { Events().clear(); }

    static Log Take() {
        Log taken;
        taken.swap(Events());
        return taken;
    }

    Runtime m_runtime;  // 1/60 s frames
};

TEST_F(Routines, TheFirstPartRunsInsideStartRoutine) {
    Owner* owner = MakeOwner("O");
    // The coroutine lambdas in these tests capture nothing. Captures live in the lambda object and
    // not in the coroutine frame, so whatever a routine needs after a suspension is passed as a
    // parameter.
    auto twoParts = []() -> Routine {
        Events().push_back(At("first"));
        co_await NextFrame{};
        Events().push_back(At("second"));
    };
    RoutineHandle handle = owner->StartRoutine(twoParts());
    // Still suspended at NextFrame, so the handle counts as running.
    EXPECT_TRUE(handle);
    EXPECT_EQ(Take(), (Log{"first@0"}));

    // One that never suspends is over when StartRoutine returns.
    auto onePart = []() -> Routine {
        Events().push_back("only");
        co_return;
    };
    EXPECT_FALSE(owner->StartRoutine(onePart()));
    EXPECT_EQ(Take(), (Log{"only"}));

    m_runtime.Frame();
    // The second part lands between Update and LateUpdate, the place of the routine step in the
    // frame.
    EXPECT_EQ(Take(), (Log{"O.Update@1", "second@1", "O.LateUpdate@1"}));
    owner->StopRoutine(handle);  // already over: nothing happens
    EXPECT_FALSE(handle);
}

TEST_F(Routines, NextFrameResumesInTheNextFramesRoutineStepAfterUpdate) {
    Owner* owner = MakeOwner("O");
    owner->m_onUpdate = [](Owner& self) {
        // Frame 1 still has its routine step ahead when this starts the routine, yet NextFrame
        // must not resume there. The first entry is R.1@2.
        if (Time::FrameCount() == 1) self.StartRoutine(EveryFrame("R"));
    };
    m_runtime.RunFrames(3);
    EXPECT_EQ(Take(), (Log{"O.Update@1", "O.LateUpdate@1", "O.Update@2", "R.1@2", "O.LateUpdate@2", "O.Update@3",
                           "R.2@3", "O.LateUpdate@3"}));
}

TEST_F(Routines, TimedWaitsResumeInTheFirstFrameThatReachedTheirTime) {
    enum class Clock { Scaled, Real };
    struct Case {
        Clock clock;
        float seconds;
        float timeScale;
        long long framesLater;  // -1: not within 100 frames
    };
    // A frame is 1/60 s. 0.2 s takes 12 frames, or 24 at half speed; 0.21 s is 12.6 frames and
    // rounds up to 13; 0.19 s is 11.4 and gives 12. A wait of 0 s still costs one frame. At scale
    // 0 the scaled clock stands still and the wait does not end, while the realtime waits take 12
    // frames at every scale.
    const Case cases[] = {
        {Clock::Scaled, 0.2f, 1.0f, 12},   {Clock::Scaled, 0.2f, 0.5f, 24},     {Clock::Scaled, 0.21f, 1.0f, 13},
        {Clock::Scaled, 0.19f, 1.0f, 12},  {Clock::Scaled, 1.0f / 60, 1.0f, 1}, {Clock::Scaled, 0.0f, 1.0f, 1},
        {Clock::Scaled, 0.2f, 0.0f, -1},   {Clock::Real, 0.2f, 1.0f, 12},       {Clock::Real, 0.2f, 0.5f, 12},
        {Clock::Real, 0.2f, 0.0f, 12},
    };
    // Starting at frame 5 as well checks that a wait counts from the moment it begins and not from
    // the start of the runtime.
    for (long long startFrame : {0, 5}) {
        for (const Case& c : cases) {
            Runtime runtime;
            runtime.RunFrames(startFrame);
            Time::SetTimeScale(c.timeScale);
            Owner* owner = MakeOwner("O");
            long long resumedAt = -1;
            // The case is passed by value and so copied into the coroutine frame. The result goes
            // out through a pointer, so resumedAt must outlive the resume.
            auto wait = [](Case w, long long* at) -> Routine {
                if (w.clock == Clock::Scaled) {
                    co_await Engine::WaitForSeconds{w.seconds};
                } else {
                    co_await Engine::WaitForSecondsRealtime{w.seconds};
                }
                *at = Time::FrameCount();
            };
            owner->StartRoutine(wait(c, &resumedAt));
            // Stops at the first resume, or after 100 frames with resumedAt still -1 for a wait
            // that does not end.
            for (int i = 0; i < 100 && resumedAt < 0; ++i) runtime.Frame();
            // Keeps the -1 of a wait that does not end from being shifted by startFrame.
            long long expected = c.framesLater < 0 ? -1 : startFrame + c.framesLater;
            EXPECT_EQ(resumedAt, expected) << (c.clock == Clock::Scaled ? "scaled " : "realtime ") << c.seconds
                                           << " s at scale " << c.timeScale << " from frame " << startFrame;
        }
    }
    Events().clear();
}

TEST_F(Routines, WaitUntilResumesInTheFrameThePredicateTurnsTrue) {
    Owner* owner = MakeOwner("O");
    bool ready = false;
    // Set in Update, which comes before the routine step, so the routine can see the change in the
    // same frame, frame 4.
    owner->m_onUpdate = [&ready](Owner&) { ready = Time::FrameCount() >= 4; };
    auto waitFor = [](bool* flag, std::string name) -> Routine {
        co_await Engine::WaitUntil{[flag] { return *flag; }};
        Events().push_back(At(name));
    };
    owner->StartRoutine(waitFor(&ready, "R"));
    m_runtime.RunFrames(5);
    Log log = Take();
    EXPECT_EQ(log, (Log{"O.Update@1", "O.LateUpdate@1", "O.Update@2", "O.LateUpdate@2", "O.Update@3",
                        "O.LateUpdate@3", "O.Update@4", "R@4", "O.LateUpdate@4", "O.Update@5", "O.LateUpdate@5"}));

    // Already true when it suspends: still a later frame, the next one.
    owner->m_onUpdate = nullptr;
    // ready is still true from frame 5, so the predicate holds from the outset. The empty log
    // below shows that StartRoutine nevertheless returned with the routine suspended.
    owner->StartRoutine(waitFor(&ready, "S"));
    EXPECT_EQ(Take(), Log{});
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"O.Update@6", "S@6", "O.LateUpdate@6"}));
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    Owner* owner = MakeOwner("O");
    auto endOfFrames = []() -> Routine {
        Events().push_back(At("started"));
        co_await EndOfFrame{};
        Events().push_back(At("end"));
        co_await EndOfFrame{};  // from the end-of-frame step: the next frame's
        Events().push_back(At("end"));
        co_await NextFrame{};
        Events().push_back(At("next"));
    };
    owner->m_onUpdate = [&](Owner& self) {
        // Started during Update of frame 2, before that frame's end-of-frame step, so the first
        // wait ends in frame 2 itself.
        if (Time::FrameCount() == 2) self.StartRoutine(endOfFrames());
    };
    m_runtime.Frame();
    Take();
    m_runtime.RunFrames(3);
    // The second wait begins inside the end-of-frame step of frame 2 and ends in that of frame 3.
    // The NextFrame wait begun there ends in the routine step of frame 4, between Update and
    // LateUpdate.
    EXPECT_EQ(Take(), (Log{"O.Update@2", "started@2", "O.LateUpdate@2", "end@2", "O.Update@3", "O.LateUpdate@3", "end@3",
                           "O.Update@4", "next@4", "O.LateUpdate@4"}));
}

TEST_F(Routines, ResumeInStartOrderAndOnesStartedDuringTheStepWaitForTheNext) {
    Owner* owner = MakeOwner("O");
    owner->StartRoutine(EveryFrame("A"));
    auto starter = [](Owner* self) -> Routine {
        co_await NextFrame{};
        Events().push_back(At("B.1"));
        // D joins while the routine step of frame 1 is under way and is not resumed by it. Having
        // started last, it comes after C in frame 2.
        self->StartRoutine(EveryFrame("D"));
        for (int n = 2;; ++n) {
            co_await NextFrame{};
            Events().push_back(At("B." + std::to_string(n)));
        }
    };
    owner->StartRoutine(starter(owner));
    owner->StartRoutine(EveryFrame("C"));
    m_runtime.RunFrames(2);
    EXPECT_EQ(Take(), (Log{"O.Update@1", "A.1@1", "B.1@1", "C.1@1", "O.LateUpdate@1", "O.Update@2", "A.2@2", "B.2@2",
                           "C.2@2", "D.1@2", "O.LateUpdate@2"}));
}

TEST_F(Routines, ARoutineStartsAnotherWhoseFirstPartRunsAtOnce) {
    Owner* owner = MakeOwner("O");
    bool childDone = false;
    owner->StartRoutine(ParentRoutine(owner, &childDone));
    EXPECT_EQ(Take(), (Log{"parent.start@0", "child.start@0", "parent.started@0"}));
    // The parent is looked at first in frame 1, before the child sets the flag.
    m_runtime.RunFrames(2);
    // In frame 1 the parent's predicate is checked while the flag is still false, and the child
    // sets it later in the same step. The parent therefore ends one frame after the child.
    EXPECT_EQ(Take(), (Log{"O.Update@1", "child.end@1", "O.LateUpdate@1", "O.Update@2", "parent.end@2",
                           "O.LateUpdate@2"}));
    // Both routines ran to their end, and finished routines must not stay in the runtime's list.
    EXPECT_EQ(m_runtime.GetRoutines().Count(), 0u);
}

TEST_F(Routines, StopRoutineEndsOneAndFreesItsLocalsAtOnce) {
    Owner* owner = MakeOwner("O");
    auto stopped = std::make_shared<Tally>();
    auto kept = std::make_shared<Tally>();
    RoutineHandle handle = owner->StartRoutine(GuardedLoop(stopped));
    owner->StartRoutine(GuardedLoop(kept));
    m_runtime.Frame();
    owner->StopRoutine(handle);
    EXPECT_FALSE(handle);
    // Checked with no frame in between: the coroutine frame is freed inside StopRoutine.
    EXPECT_EQ(stopped->destroyed, 1);
    m_runtime.RunFrames(3);
    EXPECT_EQ(stopped->resumes, 1);
    // One resume in the frame before the stop and three after it.
    EXPECT_EQ(kept->resumes, 4);
    EXPECT_EQ(kept->destroyed, 0);
}

TEST_F(Routines, StopAllRoutinesEndsOnlyTheOwnersRoutines) {
    Owner* owner = MakeOwner("O");
    Owner* other = MakeOwner("P");
    auto owners = std::make_shared<Tally>();
    auto others = std::make_shared<Tally>();
    // The owner's two routines share one tally, so its counts are sums: two resumes for the single
    // frame they live through and two freed coroutine frames.
    owner->StartRoutine(GuardedLoop(owners));
    owner->StartRoutine(GuardedLoop(owners));
    other->StartRoutine(GuardedLoop(others));
    m_runtime.Frame();
    owner->StopAllRoutines();
    EXPECT_EQ(owners->destroyed, 2);
    m_runtime.RunFrames(2);
    EXPECT_EQ(owners->resumes, 2);
    EXPECT_EQ(others->resumes, 3);
    EXPECT_EQ(others->destroyed, 0);
}

Routine StopsItselfOnItsSecondResume(Owner* self, bool all, TallyPtr tally) {
    Guard guard{tally};
    for (;;) {
        co_await NextFrame{};
        // Acts on the second resume only, so the routine has been through one ordinary wait before
        // it stops itself.
        if (++tally->resumes != 2) continue;
        if (all) {
            // The routine is still executing during this call. A coroutine may be destroyed only
            // while suspended, so its frame has to survive at least until the co_await at the top
            // of the loop.
            self->StopAllRoutines();
        } else {
            self->StopRoutine(self->m_routine);
        }
    }
}

TEST_F(Routines, StoppingALaterRoutineDuringTheStepSkipsIt) {
    Owner* owner = MakeOwner("O");
    auto stopped = std::make_shared<Tally>();
    auto stopper = [](Owner* self, RoutineHandle* target) -> Routine {
        co_await NextFrame{};
        // Reads the handle through the pointer at resume time. It was still empty when this
        // routine started, because the target is started after it.
        self->StopRoutine(*target);
    };
    RoutineHandle target;
    owner->StartRoutine(stopper(owner, &target));
    target = owner->StartRoutine(GuardedLoop(stopped));
    m_runtime.Frame();
    // Both routines were due in the same step. The stopper comes first, so its target is freed
    // without having been resumed at all.
    EXPECT_EQ(stopped->resumes, 0);
    EXPECT_EQ(stopped->destroyed, 1);
}

// Stops another routine when the frame holding it is freed, the way a routine hands back
// what it started when it ends.
struct StopOnExit {
    Engine::Component* owner;
    // Shared because the handle is filled in only after the routine holding this struct has
    // started.
    std::shared_ptr<RoutineHandle> other;
    TallyPtr tally;
    ~StopOnExit() {
        // Runs while a coroutine frame is being freed, so StopRoutine is entered again from within
        // another stop or a destruction. The owner must still be valid at that point.
        owner->StopRoutine(*other);
        ++tally->destroyed;
    }
};

Routine Supervisor(Engine::Component* owner, std::shared_ptr<RoutineHandle> other, TallyPtr tally) {
    // Lives in the coroutine frame, so its destructor runs when the supervisor is freed, since the
    // loop below does not end by itself.
    StopOnExit stop{owner, std::move(other), std::move(tally)};
    for (;;) co_await NextFrame{};
}

TEST_F(Routines, LocalsFreedWithAStoppedRoutineMayStopOthers) {
    for (bool byDestroy : {true, false}) {
        Owner* owner = MakeOwner("O");
        Owner* other = MakeOwner("P");
        auto supervisor = std::make_shared<Tally>();
        auto child = std::make_shared<Tally>();
        auto workers = std::make_shared<Tally>();
        auto childHandle = std::make_shared<RoutineHandle>();
        // The handle passed here is still empty; the next line fills it. The child belongs to the
        // other owner, so only the supervisor's local can stop it.
        owner->StartRoutine(Supervisor(owner, childHandle, supervisor));
        *childHandle = other->StartRoutine(GuardedLoop(child));
        owner->StartRoutine(GuardedLoop(workers));
        owner->StartRoutine(GuardedLoop(workers));
        m_runtime.Frame();
        if (byDestroy) {
            // Takes effect at the end of the next frame, whereas StopAllRoutines in the other
            // branch frees the routines immediately.
            Engine::Destroy(owner);
        } else {
            owner->StopAllRoutines();
        }
        m_runtime.Frame();
        EXPECT_EQ(supervisor->destroyed, 1);
        EXPECT_EQ(child->destroyed, 1);
        EXPECT_EQ(workers->destroyed, 2);
        m_runtime.RunFrames(2);
        // After Destroy the child, on another owner, is resumed once more before the end of the
        // frame frees the supervisor and stops it. With StopAllRoutines it is stopped before that
        // frame, leaving one resume.
        EXPECT_EQ(child->resumes, byDestroy ? 2 : 1);
        // One resume for each of the two workers, in both passes: after Destroy they are not
        // resumed again, even though they are freed only at the end of the frame.
        EXPECT_EQ(workers->resumes, 2);
    }
}

// Its first part starts two routines elsewhere, then ends its own routine.
Routine StopsItsOwnRoutineAtOnce(Engine::Component* self, Engine::Component* helper,
                                 std::shared_ptr<RoutineHandle> other, TallyPtr started, TallyPtr tally) {
    StopOnExit stop{helper, std::move(other), std::move(tally)};
    // Two routines are added while the StartRoutine call for this one is still in progress.
    helper->StartRoutine(GuardedLoop(started));
    helper->StartRoutine(GuardedLoop(started));
    // Stops the routine during its own first part, before StartRoutine has returned a handle for
    // it. Execution then goes on to the co_await below, where it suspends and is not resumed.
    self->StopAllRoutines();
    co_await NextFrame{};
}

TEST_F(Routines, LocalsFreedAfterTheFirstPartStoppedItsRoutineMayStopOthers) {
    Owner* owner = MakeOwner("O");
    Owner* helper = MakeOwner("P");
    auto child = std::make_shared<Tally>();
    auto childHandle = std::make_shared<RoutineHandle>(helper->StartRoutine(GuardedLoop(child)));
    auto started = std::make_shared<Tally>();
    auto stopper = std::make_shared<Tally>();
    // The empty handle and the counts below are checked without running a frame: the stopped
    // routine and its locals are gone when StartRoutine returns, and the local's destructor has
    // stopped the helper's child.
    EXPECT_FALSE(owner->StartRoutine(StopsItsOwnRoutineAtOnce(owner, helper, childHandle, started, stopper)));
    EXPECT_EQ(stopper->destroyed, 1);
    EXPECT_EQ(child->destroyed, 1);
    m_runtime.RunFrames(2);
    // Two routines resumed in each of two frames. Those started from inside the stopped routine
    // belong to the helper and carry on.
    EXPECT_EQ(started->resumes, 4);
    EXPECT_EQ(started->destroyed, 0);
}

TEST_F(Routines, ARoutineCanStopItself) {
    for (bool all : {false, true}) {
        const char* name = all ? "StopAllRoutines" : "StopRoutine";
        Owner* owner = MakeOwner(name);
        auto tally = std::make_shared<Tally>();
        // The handle is stored before any frame runs, so it is in place when the routine looks it
        // up on its second resume.
        owner->m_routine = owner->StartRoutine(StopsItselfOnItsSecondResume(owner, all, tally));
        m_runtime.RunFrames(2);
        EXPECT_EQ(tally->destroyed, 1) << name;
        m_runtime.RunFrames(3);
        // The tally stays at 2 over three further frames, and one freed frame shows that the stop
        // did not destroy the coroutine twice.
        EXPECT_EQ(tally->resumes, 2) << name;
        EXPECT_EQ(tally->destroyed, 1) << name;
    }
}

Routine EveryEndOfFrame(TallyPtr tally) {
    Guard guard{tally};
    for (;;) {
        co_await EndOfFrame{};
        ++tally->resumes;
    }
}

// Destroy() stops resumption at once and frees the coroutine frames by the end of the frame.
TEST_F(Routines, DestroyingTheOwnerEndsItsRoutines) {
    for (bool destroyObject : {false, true}) {
        const char* name = destroyObject ? "object" : "component";
        Owner* owner = MakeOwner("O");
        Owner* killer = MakeOwner("K");
        auto nextFrames = std::make_shared<Tally>();
        auto endOfFrames = std::make_shared<Tally>();
        owner->StartRoutine(GuardedLoop(nextFrames));
        owner->StartRoutine(EveryEndOfFrame(endOfFrames));
        // Relative to the current count because both passes share one runtime. The first pass
        // kills in frame 3 and runs five frames in all, so the second kills in frame 8.
        const long long killFrame = Time::FrameCount() + 3;
        killer->m_onUpdate = [owner, destroyObject, killFrame](Owner&) {
            if (Time::FrameCount() != killFrame) return;
            if (destroyObject) {
                Engine::Destroy(&owner->GetGameObject());
            } else {
                Engine::Destroy(owner);
            }
        };
        m_runtime.RunFrames(2);
        ASSERT_EQ(nextFrames->resumes, 2) << name;
        ASSERT_EQ(endOfFrames->resumes, 2) << name;
        m_runtime.Frame();
        // The kill comes in Update, ahead of both the routine step and the end-of-frame step, so
        // neither routine is resumed in that frame although the owner still exists.
        EXPECT_EQ(nextFrames->resumes, 2) << name;
        EXPECT_EQ(endOfFrames->resumes, 2) << name;
        EXPECT_EQ(nextFrames->destroyed, 1) << name;
        EXPECT_EQ(endOfFrames->destroyed, 1) << name;
        // K lives on into the next pass, and its action holds a raw pointer to the owner that has
        // just been destroyed.
        killer->m_onUpdate = nullptr;
        m_runtime.RunFrames(2);
        EXPECT_EQ(nextFrames->resumes + endOfFrames->resumes, 4) << name;
    }
}

TEST_F(Routines, DisablingTheOwnerStopsItsUpdateButNotItsRoutines) {
    Owner* owner = MakeOwner("O");
    owner->StartRoutine(EveryFrame("R"));
    m_runtime.Frame();
    owner->SetEnabled(false);
    m_runtime.Frame();
    owner->SetEnabled(true);
    m_runtime.Frame();
    // Frame 2 contains only R.2. OnDisable is marked @1 because SetEnabled(false) was called after
    // frame 1 and before frame 2 began.
    EXPECT_EQ(Take(), (Log{"O.Update@1", "R.1@1", "O.LateUpdate@1", "O.OnDisable@1", "R.2@2", "O.Update@3", "R.3@3",
                           "O.LateUpdate@3"}));
}

TEST_F(Routines, DeactivatingTheObjectEndsItsRoutines) {
    Owner* owner = MakeOwner("O");
    auto tally = std::make_shared<Tally>();
    owner->StartRoutine(GuardedLoop(tally));
    m_runtime.Frame();
    owner->GetGameObject().SetActive(false);
    // Freed inside SetActive(false), with no frame in between, unlike disabling the component,
    // which leaves its routines running.
    EXPECT_EQ(tally->destroyed, 1);
    owner->GetGameObject().SetActive(true);
    m_runtime.RunFrames(2);
    EXPECT_EQ(tally->resumes, 1);  // reactivation does not bring it back

    // Also when it is an ancestor that goes inactive.
    GameObject* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", &parent->GetTransform())->AddComponent<Owner>();
    auto childTally = std::make_shared<Tally>();
    child->StartRoutine(GuardedLoop(childTally));
    // Only the parent is switched off. The child keeps its own active flag but is no longer active
    // in the hierarchy, and that is enough to end its routine.
    parent->SetActive(false);
    EXPECT_EQ(childTally->destroyed, 1);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAnErrorAndRunsNothing) {
    Owner* owner = MakeOwner("Sleeper");
    owner->GetGameObject().SetActive(false);
    Take();
    // Set up before the call so that the error logged by StartRoutine is captured.
    Engine::LogCapture capture;
    auto body = []() -> Routine {
        Events().push_back("ran");
        co_await NextFrame{};
    };
    // The body would log "ran" before its first suspension, so the empty log below shows that not
    // even the first part was executed.
    EXPECT_FALSE(owner->StartRoutine(body()));
    // The message has to contain the object's name, so that the error can be traced to the object
    // concerned.
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Sleeper"));
    m_runtime.Frame();
    EXPECT_EQ(Take(), Log{});
}

TEST(RoutineShutdown, TheRuntimesEndFreesSuspendedRoutines) {
    auto tally = std::make_shared<Tally>();
    {
        // Scoped to this block so that the effect of its destructor can be checked afterwards. A
        // plain TEST is used because the fixture's own runtime would outlive the test body.
        Runtime runtime;
        GameObject::Create("O")->AddComponent<Owner>()->StartRoutine(GuardedLoop(tally));
        runtime.Frame();
        EXPECT_EQ(tally->destroyed, 0);
    }
    EXPECT_EQ(tally->destroyed, 1);
    // With no fixture here, the log has to be emptied by hand.
    Events().clear();
}

}  // namespace
