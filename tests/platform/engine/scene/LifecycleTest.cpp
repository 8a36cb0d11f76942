// The component lifecycle and the order of one frame, checked against the order written
// at the top of Component.h and Runtime.h through one log of calls.
#include "platform/data/Trace.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/object/Object.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::FrameStep;
using Engine::GameObject;
using Engine::Handle;
using Engine::Runtime;
using Log = std::vector<std::string>;

// A function-local static, built on first use. Recorder calls, frame hooks, the input backend and
// routines append to this one log, which is what lets a test compare their order with each other.
Log& Events() {
    static Log events;
    return events;
}

// Logs every engine call as "<object>.<call>"; the actions let a test act inside a call.
class Recorder : public Engine::Component {
public:
    // Empty unless a test sets them. Each runs after its call has been recorded, so whatever the
    // action causes is logged behind the call that caused it.
    std::function<void(Recorder&)> m_onStart, m_onUpdate, m_onDestroy;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override {
        Record("Start");
        if (m_onStart) m_onStart(*this);
    }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override {
        Record("Update");
        if (m_onUpdate) m_onUpdate(*this);
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override {
        Record("OnDestroy");
        if (m_onDestroy) m_onDestroy(*this);
    }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

private:
    // The prefix is the object's name, not the component's, so two recorders on one object write
    // identical entries and only their position tells them apart.
    void Record(const char* call) { Events().push_back(Name() + "." + call); }
};

// On an object that is active in the hierarchy, Awake and OnEnable are already logged when this
// returns. Tests that look only at later calls therefore run Take() after setting up.
Recorder* MakeRecorder(const std::string& name, Engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Recorder>();
}

// 0.02 s frames: exactly one fixed step per frame, so every frame's log is the same shape.
Engine::RuntimeOptions OneFixedStepPerFrame() {
    Engine::RuntimeOptions options;
    options.fixedFrameDelta = 0.02;
    return options;
}

class Lifecycle : public ::testing::Test {
protected:
    // The runtime is built first and the log cleared after it, so a test body starts with an empty
    // log whatever came before.
    Lifecycle() : m_runtime(OneFixedStepPerFrame()) { Events().clear(); }
    // A destructor body runs before the members are destroyed, so calls logged while m_runtime is
    // torn down land after this clear. The next fixture's constructor drops them.
    ~Lifecycle() override { Events().clear(); }

    // The calls logged since the last Take.
    static Log Take() {
        Log taken;
        // Swapping leaves the shared log empty, so each expectation covers only the calls since
        // the previous one.
        taken.swap(Events());
        return taken;
    }

    Runtime m_runtime;
};

TEST_F(Lifecycle, AwakeAndOnEnableRunAtCreationStartBeforeTheFirstUpdates) {
    MakeRecorder("A");
    EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable"}));
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    // The second frame must be the first one without Start, which shows that Start came from a
    // queue and not from the frame itself.
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

class LoggingBackend : public Engine::InputBackend {
public:
    // Adds no input events; the entry only marks the point in the frame where the backend is
    // polled.
    void Poll(long long, double, std::vector<Engine::InputEvent>&) override { Events().push_back("Poll"); }
};

// The name is taken by value because coroutine parameters are copied into the coroutine frame. A
// reference to the caller's temporary string would dangle after the first suspension.
Engine::Routine NextFrameThenEndOfFrame(std::string name) {
    for (;;) {
        co_await Engine::NextFrame{};
        Events().push_back(name + ".NextFrame");
        co_await Engine::EndOfFrame{};
        Events().push_back(name + ".EndOfFrame");
    }
}

TEST_F(Lifecycle, OneFrameRunsItsStepsInTheDocumentedOrder) {
    m_runtime.SetInputBackend(std::make_shared<LoggingBackend>());
    // Keeps what AddHook returns until the test body ends, so the hooks are held across both
    // frames.
    std::vector<Engine::FrameHook> hooks;
    // The last hook is logged as "EndOfFrameHook" to keep it apart from the routine's own
    // ".EndOfFrame" entry, which has to come just before it.
    const std::pair<FrameStep, const char*> steps[] = {
        {FrameStep::AfterInput, "AfterInput"}, {FrameStep::FixedStep, "FixedStep"},
        {FrameStep::Animation, "Animation"},   {FrameStep::Tween, "Tween"},
        {FrameStep::Render, "Render"},         {FrameStep::EndOfFrame, "EndOfFrameHook"},
    };
    for (const auto& [step, name] : steps) {
        hooks.push_back(m_runtime.AddHook(step, [name = std::string(name)] { Events().push_back(name); }));
    }
    Recorder* a = MakeRecorder("A");
    // The first part of the routine reaches NextFrame without logging, so the Take() below
    // discards only A.Awake and A.OnEnable.
    a->StartRoutine(NextFrameThenEndOfFrame("A.Routine"));
    Take();

    m_runtime.Frame();
    // Both waits of the routine complete in this one frame: NextFrame between Update and
    // LateUpdate, then EndOfFrame after Render but ahead of the end-of-frame hooks.
    EXPECT_EQ(Take(), (Log{"Poll", "AfterInput", "A.Start", "A.FixedUpdate", "FixedStep", "A.Update",
                           "A.Routine.NextFrame", "A.LateUpdate", "Animation", "Tween", "Render",
                           "A.Routine.EndOfFrame", "EndOfFrameHook"}));

    // Destroyed in its Update: no routine step, no LateUpdate, and the destruction comes
    // after everything else in the frame.
    a->m_onUpdate = [](Recorder& self) { Engine::Destroy(&self.GetGameObject()); };
    m_runtime.Frame();
    // The hooks still run after the destruction was requested; only A's own remaining calls are
    // dropped. OnDisable and OnDestroy follow even the end-of-frame hooks.
    EXPECT_EQ(Take(), (Log{"Poll", "AfterInput", "A.FixedUpdate", "FixedStep", "A.Update", "Animation", "Tween",
                           "Render", "EndOfFrameHook", "A.OnDisable", "A.OnDestroy"}));
}

// The calls of `log` that contain `part`.
Log Only(const Log& log, const std::string& part) {
    Log kept;
    // copy_if keeps the original order, so the filtered log can still be compared as a sequence.
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept),
                 [&](const std::string& call) { return call.find(part) != std::string::npos; });
    return kept;
}

// Only a change reaches the components, from a script's input step and from the API alike:
// enabled ones, in load order with the scene kept across loads last, parents first.
TEST_F(Lifecycle, APauseChangeReachesEachEnabledComponentOnceInTheEngineOrder) {
    // Created first but expected last, so an engine that simply went by creation order would fail
    // here.
    Recorder* kept = MakeRecorder("Kept");
    m_runtime.DontDestroyOnLoad(kept->GetGameObject());
    Recorder* a = MakeRecorder("A");
    MakeRecorder("B", &a->GetTransform());
    // This component and the next one were awake and enabled before being switched off, so their
    // absence from the expected logs is due to their present state and not to having slept from
    // the start.
    MakeRecorder("Off")->SetEnabled(false);
    MakeRecorder("Inactive")->GetGameObject().SetActive(false);
    MakeRecorder("C");
    std::string error;
    std::unique_ptr<Engine::InputScript> script = Engine::InputScript::Parse(
        R"([{"frame": 2, "type": "pause"}, {"frame": 3, "type": "pause"}, {"frame": 4, "type": "resume"}])", "s", error);
    // An assertion rather than an expectation: a null script must not go on to become the input
    // backend.
    ASSERT_TRUE(script) << error;
    m_runtime.SetInputBackend(std::move(script));
    // Collects [frame, paused] pairs from the trace, a second record of the changes that does not
    // depend on the component log.
    std::vector<nlohmann::json> raised;
    // The listener writes to a local by reference, so it has to be replaced before the test ends.
    // SetListener returns the one it displaced, which is put back further down.
    Engine::Trace::Listener previous = Engine::Trace::SetListener([&](const nlohmann::json& e) {
        // The braces make a JSON array. nlohmann::json builds an object from such a list only when
        // every element is itself a pair starting with a string.
        if (e["type"] == "application_pause") raised.push_back({e["frame"], e["paused"]});
    });
    // The script has nothing for frame 1. Running it gets the Start calls out of the way before
    // the pauses.
    m_runtime.Frame();
    Take();

    const Log pause{"A.Pause", "B.Pause", "C.Pause", "Kept.Pause"};
    const Log resume{"A.Resume", "B.Resume", "C.Resume", "Kept.Resume"};
    m_runtime.Frame();
    const Log second = Take();
    EXPECT_EQ(Only(second, "Pause"), pause);
    // If "A.Pause" were absent, find would return end(), which is not less than any position, so
    // the check fails in that case too.
    EXPECT_LT(std::find(second.begin(), second.end(), "A.Pause"), std::find(second.begin(), second.end(), "A.Update"))
        << "raised in the input step";
    EXPECT_TRUE(Engine::Application::IsPaused());
    // Frame 3 scripts a second pause while already paused, which is no change and must reach
    // nobody.
    m_runtime.Frame();
    EXPECT_EQ(Only(Take(), "Pause"), Log{});
    m_runtime.Frame();
    EXPECT_EQ(Only(Take(), "Resume"), resume);

    // Called between frames, with the log read straight afterwards: the components are told inside
    // SetPaused itself. The second call changes nothing and adds no entries.
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(true);
    EXPECT_EQ(Take(), pause);
    Engine::Trace::SetListener(std::move(previous));
    // The repeated pause in frame 3 leaves no pair. The API pause is traced as frame 4 because no
    // later frame has begun, hence both {4, false} and {4, true}.
    EXPECT_EQ(raised, (std::vector<nlohmann::json>{{2, true}, {4, false}, {4, true}}));
}

TEST_F(Lifecycle, AwakeWaitsForTheFirstActivation) {
    GameObject* a = GameObject::Create("A");
    // Must come before AddComponent: on an active object the component would wake at once and
    // there would be nothing left to wait for.
    a->SetActive(false);
    a->AddComponent<Recorder>();
    m_runtime.RunFrames(2);
    EXPECT_EQ(Take(), Log{});

    a->SetActive(true);
    // No frame runs in between, so the waking happens inside SetActive(true).
    EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable"}));
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ChildrenOfAnInactiveParentWakeWhenTheParentDoesParentFirst) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    // The child gets its recorder before the parent does, so the parent-first order expected below
    // can only come from the hierarchy and not from the order of adding.
    child->AddComponent<Recorder>();
    parent->AddComponent<Recorder>();

    // Active itself but not in the hierarchy: still asleep.
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(Take(), Log{});

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(Lifecycle, ADisabledComponentWakesButWaitsForEnablingToGetOnEnableAndStart) {
    // Disabled before its object wakes, or after its OnEnable queued its Start.
    for (const bool enabledFirst : {false, true}) {
        SCOPED_TRACE(enabledFirst ? "disabled after OnEnable" : "disabled before waking");
        Runtime runtime(OneFixedStepPerFrame());
        Take();  // the last case's object went with its runtime
        GameObject* a = GameObject::Create("A");
        // When active, the object wakes its recorder as soon as it is added. When inactive, the
        // waking is left to SetActive(true) below, after the component has been disabled.
        a->SetActive(enabledFirst);
        auto* recorder = a->AddComponent<Recorder>();
        recorder->SetEnabled(false);
        a->SetActive(true);
        // With enabledFirst, AddComponent logs Awake and OnEnable, SetEnabled(false) logs
        // OnDisable, and SetActive(true) changes nothing. Without it, the first two steps log
        // nothing and SetActive(true) yields Awake alone.
        EXPECT_EQ(Take(), enabledFirst ? (Log{"A.Awake", "A.OnEnable", "A.OnDisable"}) : (Log{"A.Awake"}));
        runtime.Frame();
        // In the enabledFirst case a Start is still pending from the first OnEnable, and this
        // frame must not run it on a disabled component.
        EXPECT_EQ(Take(), Log{});

        recorder->SetEnabled(true);
        EXPECT_EQ(Take(), (Log{"A.OnEnable"}));
        runtime.Frame();
        // One Start in both cases, although the enabledFirst case has been through OnEnable twice.
        EXPECT_EQ(Take(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    }
}

// Hides its object from Awake or from its first OnEnable, as a popup that starts hidden does.
class Hider : public Engine::Component {
public:
    bool m_hideInAwake = true;

    void Awake() override {
        Events().push_back("Hider.Awake");
        if (m_hideInAwake) GetGameObject().SetActive(false);
    }
    void OnEnable() override {
        Events().push_back("Hider.OnEnable");
        // The flag limits hiding to the first OnEnable. Without it every later activation would be
        // undone at once. The Awake mode needs no such flag because Awake runs only once.
        if (!m_hideInAwake && !m_hidden) {
            m_hidden = true;
            GetGameObject().SetActive(false);
        }
    }
    void OnDisable() override { Events().push_back("Hider.OnDisable"); }

private:
    bool m_hidden = false;
};

TEST_F(Lifecycle, AComponentThatDeactivatesItsObjectOnWakingLeavesTheOthersAsleep) {
    for (bool inAwake : {true, false}) {
        GameObject* x = GameObject::Create("X");
        x->SetActive(false);
        x->AddComponent<Hider>()->m_hideInAwake = inAwake;
        // Added after the Hider, so it is next in line to wake when the Hider deactivates the
        // object they share.
        x->AddComponent<Recorder>();
        x->SetActive(true);
        // Hidden in Awake, the Hider was not yet enabled, so neither OnEnable nor OnDisable
        // follows. Hidden in OnEnable, it has been enabled and gets the matching OnDisable.
        Log expected = inAwake ? Log{"Hider.Awake"} : Log{"Hider.Awake", "Hider.OnEnable", "Hider.OnDisable"};
        EXPECT_EQ(Take(), expected) << (inAwake ? "in Awake" : "in OnEnable");
        EXPECT_FALSE(x->ActiveSelf());
        m_runtime.Frame();
        EXPECT_EQ(Take(), Log{});

        x->SetActive(true);
        // The Hider has had its Awake and gets only OnEnable, while the recorder behind it now
        // goes through its whole waking for the first time.
        EXPECT_EQ(Take(), (Log{"Hider.OnEnable", "X.Awake", "X.OnEnable"}));
        m_runtime.Frame();
        EXPECT_EQ(Take(), (Log{"X.Start", "X.FixedUpdate", "X.Update", "X.LateUpdate"}));
        // Both passes share the fixture's runtime. X is destroyed and a frame run, with its log
        // discarded, so that the next pass does not see calls from this X.
        Engine::Destroy(x);
        m_runtime.Frame();
        Take();
    }
}

TEST_F(Lifecycle, ReactivationCallsOnEnableAgainButNeverAwakeOrStart) {
    Recorder* a = MakeRecorder("A");
    m_runtime.Frame();
    Take();
    a->GetGameObject().SetActive(false);
    m_runtime.Frame();
    a->GetGameObject().SetActive(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    m_runtime.Frame();
    // The first four entries come from the SetActive and SetEnabled calls themselves. The frame
    // run while A was inactive adds nothing, and the last frame adds the usual three calls without
    // Start.
    EXPECT_EQ(Take(), (Log{"A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update",
                           "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartInTheNextFrame) {
    Recorder* a = MakeRecorder("A");
    a->m_onUpdate = [](Recorder& self) {
        // Without this check each further frame would add two more recorders.
        if (Engine::Time::FrameCount() != 1) return;
        MakeRecorder("B");
        self.GetGameObject().AddComponent<Recorder>();  // a second one on A itself
    };
    Take();
    m_runtime.Frame();
    // The new components wake inside the calls that add them, in the middle of A's Update, but get
    // neither Start nor LateUpdate this frame. The single A.LateUpdate belongs to the first
    // recorder.
    EXPECT_EQ(Take(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable",
                           "A.LateUpdate"}));
    m_runtime.Frame();
    // A.Start is that of the second recorder on A. The calls go A, B, A, which is the order the
    // components were added in and is not grouped by object.
    EXPECT_EQ(Take(), (Log{"B.Start", "A.Start", "A.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate", "A.Update",
                           "B.Update", "A.Update", "A.LateUpdate", "B.LateUpdate", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentsCreatedInStartStartInTheSameStep) {
    Recorder* spawner = MakeRecorder("S");
    spawner->m_onStart = [](Recorder&) { MakeRecorder("B"); };
    Take();
    m_runtime.Frame();
    // B is created while the start step is running and is still picked up by it, so B.Start comes
    // before any FixedUpdate and B takes part in the whole frame.
    EXPECT_EQ(Take(), (Log{"S.Start", "B.Awake", "B.OnEnable", "B.Start", "S.FixedUpdate", "B.FixedUpdate", "S.Update",
                           "B.Update", "S.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Lifecycle, ADestroyedObjectLivesToTheEndOfTheFrameAndTakesItsChildren) {
    Recorder* parent = MakeRecorder("P");
    Recorder* child = MakeRecorder("C", &parent->GetTransform());
    // Created last, so in frame 2 both P and C have had their Update by the time K destroys P.
    Recorder* killer = MakeRecorder("K");
    Handle<GameObject> parentHandle(&parent->GetGameObject());
    Handle<Recorder> childHandle(child);
    bool setAfterDestroy = false;
    bool childStillListed = false;
    killer->m_onUpdate = [&](Recorder&) {
        if (Engine::Time::FrameCount() != 2) return;
        Engine::Destroy(parentHandle.Get());
        // Read right after Destroy, inside the same Update: the handles must still report live
        // objects until the frame ends.
        setAfterDestroy = static_cast<bool>(parentHandle) && static_cast<bool>(childHandle);
        childStillListed = parentHandle->Children().size() == 1;
    };
    m_runtime.Frame();
    Take();

    m_runtime.Frame();
    EXPECT_TRUE(setAfterDestroy);
    EXPECT_TRUE(childStillListed);
    // All OnDisable parent first, then all OnDestroy children first.
    EXPECT_EQ(Take(), (Log{"P.FixedUpdate", "C.FixedUpdate", "K.FixedUpdate", "P.Update", "C.Update", "K.Update",
                           "K.LateUpdate", "P.OnDisable", "C.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);

    m_runtime.RunFrames(2);
    EXPECT_EQ(Take(), (Log{"K.FixedUpdate", "K.Update", "K.LateUpdate", "K.FixedUpdate", "K.Update", "K.LateUpdate"}));
    // K is the only root left; P is gone from the scene and C was never a root.
    EXPECT_EQ(m_runtime.ActiveScene().RootCount(), 1u);
}

TEST_F(Lifecycle, DestroyingOthersDuringUpdateSkipsTheirRemainingCallsThisFrame) {
    Recorder* early = MakeRecorder("E");
    Recorder* killer = MakeRecorder("K");
    Recorder* late = MakeRecorder("L");
    // The recorders update in creation order E, K, L, so K acts when E has updated and L has not.
    killer->m_onUpdate = [&](Recorder&) {
        if (Engine::Time::FrameCount() != 2) return;
        Engine::Destroy(early);  // already updated this frame
        Engine::Destroy(late);   // not yet
    };
    Handle<GameObject> earlyObject(&early->GetGameObject());
    Handle<Recorder> earlyHandle(early);
    m_runtime.Frame();
    Take();

    m_runtime.Frame();
    // L.Update and both LateUpdate calls are missing. The two Destroy calls are carried out one
    // after the other: E gets OnDisable and OnDestroy before L gets either, unlike a parent and
    // child destroyed by a single call.
    EXPECT_EQ(Take(), (Log{"E.FixedUpdate", "K.FixedUpdate", "L.FixedUpdate", "E.Update", "K.Update", "K.LateUpdate",
                           "E.OnDisable", "E.OnDestroy", "L.OnDisable", "L.OnDestroy"}));
    // Destroying a component leaves its object.
    EXPECT_FALSE(earlyHandle);
    // An assertion because the next line dereferences the handle.
    ASSERT_TRUE(earlyObject);
    EXPECT_EQ(earlyObject->GetComponent<Recorder>(), nullptr);
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"K.FixedUpdate", "K.Update", "K.LateUpdate"}));
}

TEST_F(Lifecycle, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    Recorder* a = MakeRecorder("A");
    Engine::Destroy(a);
    Take();
    m_runtime.Frame();
    // Its Start was pending when it was destroyed and is dropped. OnDisable still comes, since the
    // component was enabled at creation.
    EXPECT_EQ(Take(), (Log{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(Lifecycle, OnDisableAndOnDestroyRunOnlyForWhatWasEnabledAndAwake) {
    // Never awake: no calls at all.
    GameObject* sleeper = GameObject::Create("S");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>();
    // Awake, then deactivated: OnDisable came at deactivation, so only OnDestroy is left.
    Recorder* inactive = MakeRecorder("I");
    inactive->GetGameObject().SetActive(false);
    // Awake but disabled.
    Recorder* disabled = MakeRecorder("D");
    disabled->SetEnabled(false);
    Take();

    Engine::Destroy(sleeper);
    Engine::Destroy(&inactive->GetGameObject());
    Engine::Destroy(disabled);
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"I.OnDestroy", "D.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyCalledFromOnDestroyTakesEffectInTheSameFrame) {
    Recorder* first = MakeRecorder("F");
    Recorder* second = MakeRecorder("S");
    Handle<Recorder> secondHandle(second);
    // The raw pointer can be used here because S is still alive when F's OnDestroy runs.
    first->m_onDestroy = [second](Recorder&) { Engine::Destroy(&second->GetGameObject()); };
    Engine::Destroy(&first->GetGameObject());
    Take();
    m_runtime.Frame();
    // S goes through a whole normal frame first, because nothing asks for its destruction until
    // F.OnDestroy at the end. F gets no Start, having been destroyed before the frame.
    EXPECT_EQ(Take(), (Log{"S.Start", "S.FixedUpdate", "S.Update", "S.LateUpdate", "F.OnDisable", "F.OnDestroy", "S.OnDisable",
                           "S.OnDestroy"}));
    EXPECT_FALSE(secondHandle);
}

// Destroy(object, delay) takes effect at the end of the first frame whose scaled time
// has reached the call's time plus the delay. Frames here are 0.02 s.
TEST_F(Lifecycle, DelayedDestroyHappensAtTheEndOfTheFirstFrameThatReachedItsTime) {
    struct Case {
        float delay;
        float timeScale;
        long long callFrame;  // 0: before the first frame, else inside that frame's Update
        long long destroyedFrame;
    };
    // At scale 1, five frames give 0.10 s, enough for 0.099 but not for 0.101, which waits for
    // frame 6 at 0.12. At scale 0.5 a frame adds 0.01 s, so 0.1 takes ten. Called in frame 3, at
    // 0.06 s, a delay of 0.1 falls due at 0.16 s, frame 8. Delays that land exactly on a frame
    // would show a rounding slip as one frame too many.
    const Case cases[] = {
        {0.1f, 1.0f, 0, 5},   {0.099f, 1.0f, 0, 5},  {0.101f, 1.0f, 0, 6}, {0.01f, 1.0f, 0, 1},
        {0.1f, 0.5f, 0, 10},  {0.1f, 1.0f, 3, 8},    {0.2f, 1.0f, 3, 13},  {0.0f, 1.0f, 3, 3},
    };
    for (const Case& c : cases) {
        Runtime runtime(OneFixedStepPerFrame());
        Engine::Time::SetTimeScale(c.timeScale);
        Recorder* target = MakeRecorder("T");
        Handle<Recorder> handle(target);
        long long lastUpdate = 0;
        target->m_onUpdate = [&](Recorder& self) {
            lastUpdate = Engine::Time::FrameCount();
            // Frames count from 1 here, so a callFrame of 0 does not match and that case is left
            // to the call below, before the first frame.
            if (lastUpdate == c.callFrame) Engine::Destroy(&self.GetGameObject(), c.delay);
        };
        if (c.callFrame == 0) Engine::Destroy(&target->GetGameObject(), c.delay);
        long long destroyedAt = -1;
        // The limit of 40 is well beyond the largest expected frame, 13. An object that is not
        // destroyed leaves destroyedAt at -1 and fails the comparison instead of looping on.
        for (long long frame = 1; frame <= 40 && destroyedAt < 0; ++frame) {
            runtime.Frame();
            if (!handle) destroyedAt = frame;
        }
        EXPECT_EQ(destroyedAt, c.destroyedFrame) << "delay " << c.delay << " scale " << c.timeScale << " called in frame "
                                                 << c.callFrame;
        // A delayed destroy changes nothing until it is due: the object updates in its last frame.
        EXPECT_EQ(lastUpdate, c.destroyedFrame) << "delay " << c.delay;
    }
    Events().clear();
}

}  // namespace
