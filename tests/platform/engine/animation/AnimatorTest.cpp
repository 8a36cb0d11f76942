// The animator: entry, parameters and conditions, triggers, Any State, exit times,
// transitions with durations (the order of behaviour calls), Play, clips per state,
// behaviour copies per animator, and the controller's content form.
#include "platform/engine/animation/Animator.h"

#include "platform/data/Debug.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorConditionMode;
using Engine::AnimatorController;
using Engine::AnimatorLayer;
using Engine::AnimatorParameterType;
using Engine::AnimatorStateInfo;
using Engine::GameObject;
using Engine::Runtime;
using Log = std::vector<std::string>;

// One log for all StateLog objects, since each animator runs its own copies and the tests compare
// the order of calls across states and animators. It lives as long as the process, so every test
// that uses it has to empty it.
Log& Calls() {
    static Log calls;
    return calls;
}

// Logs "<tag>.Enter/Update/Exit".
class StateLog : public Engine::StateMachineBehaviour {
public:
    // Set on the controller's behaviour and carried over to the copy each animator makes, so a
    // copy still logs under its state's name.
    std::string m_tag;

    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { Calls().push_back(m_tag + ".Enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { Calls().push_back(m_tag + ".Update"); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Calls().push_back(m_tag + ".Exit"); }
};
// Content refers to the behaviour by this name in its "type" entry, and the field entry is what
// lets that content set m_tag.
const bool stateLogRegistered = Reflect::Register<StateLog>("AnimatorTestStateLog")
                                    .Base<Engine::StateMachineBehaviour>()
                                    .Field("m_tag", &StateLog::m_tag);

// Runs test code inside a frame's Update and LateUpdate.
class Script : public Engine::Component {
public:
    // Either may be left empty. The checks below matter because calling an empty std::function
    // throws.
    std::function<void()> m_update, m_lateUpdate;
    void Update() override {
        if (m_update) m_update();
    }
    void LateUpdate() override {
        if (m_lateUpdate) m_lateUpdate();
    }
};

class AnimatorRun : public ::testing::Test {
protected:
    // m_controller is declared before m_layer and is therefore built first, which this initialiser
    // depends on.
    AnimatorRun() : m_layer(&m_controller.AddLayer("Base")) {
        Calls().clear();
        m_controller.SetName("Praise");
    }
    ~AnimatorRun() override { Calls().clear(); }

    // A state whose behaviour logs under its name.
    void AddState(const std::string& name, AnimationClip* clip = nullptr) {
        // The tag is written to the controller's own behaviour. Animators copy behaviours when
        // they get the controller, so states have to be added before MakeAnimator. Without an
        // explicit default, the first state added is the one entered.
        m_layer->AddState(name, clip).AddBehaviour<StateLog>().m_tag = name;
    }
    Engine::AnimatorTransition& AddTransition(const std::string& from, const std::string& to) {
        return m_layer->AddTransition(from, to);
    }
    Animator* MakeAnimator(const char* name = "Praise") {
        auto* animator = GameObject::Create(name)->AddComponent<Animator>();
        // From here on the current state and the parameters can be read, but no behaviour is
        // called until the next update.
        animator->SetRuntimeAnimatorController(&m_controller);
        return animator;
    }
    // Empties the log while returning it, so each comparison covers only the calls made since the
    // previous Take.
    static Log Take() {
        Log taken;
        taken.swap(Calls());
        return taken;
    }
    // While a transition with a duration is running this still names the source; the destination
    // takes over when the transition ends.
    static std::string Current(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }

    Runtime m_runtime;
    AnimatorController m_controller;
    AnimatorLayer* m_layer;  // the only layer, so the reference stays valid
};

TEST_F(AnimatorRun, EntersTheDefaultStateAtTheFirstUpdate) {
    AddState("Other");
    AddState("Idle");
    // Overrides the rule that the first added state is the default, which would have picked
    // "Other".
    m_layer->m_defaultState = "Idle";
    Animator* a = MakeAnimator();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(Take().empty());

    // The entering update calls Enter alone and leaves the time at 0. Update calls and time start
    // with the next frame.
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"Idle.Enter"}));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"Idle.Update"}));
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.length, 1.0f);  // no clip
    // One step of 1/60 s over a state length of 1 s. The next frame runs at double speed and adds
    // 2/60, which makes 3/60.
    EXPECT_NEAR(info.normalizedTime, 1.0f / 60.0f, 1e-6f);

    a->SetSpeed(2.0f);
    m_runtime.Frame();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f / 60.0f, 1e-6f);
}

TEST_F(AnimatorRun, ATriggerActsAtTheNextAnimatorUpdateAndIsConsumed) {
    m_controller.AddParameter("Show", AnimatorParameterType::Trigger);
    AddState("Idle");
    AddState("Shown");
    AddTransition("Idle", "Shown").When(AnimatorConditionMode::If, "Show");
    // The way back listens to the same trigger. If the first transition did not consume it, the
    // animator would return to "Idle" one frame later and the check after that frame would fail.
    AddTransition("Shown", "Idle").When(AnimatorConditionMode::If, "Show");
    Animator* a = MakeAnimator();
    m_runtime.Frame();

    a->SetTrigger("Show");
    EXPECT_EQ(Current(a), "Idle");
    m_runtime.Frame();
    EXPECT_EQ(Current(a), "Shown");
    m_runtime.Frame();
    EXPECT_EQ(Current(a), "Shown");  // consumed by the first transition, so the second waits

    // Set in Update: LateUpdate still sees the old state; the frame's animation step moves on.
    auto* script = a->GetGameObject().AddComponent<Script>();
    std::string seenInLateUpdate;
    // Sets the trigger in every frame, but only one frame runs, so there is a single transition.
    // The Update, LateUpdate, animation order within that frame is what the two checks separate.
    script->m_update = [&] { a->SetTrigger("Show"); };
    script->m_lateUpdate = [&] { seenInLateUpdate = Current(a); };
    m_runtime.Frame();
    EXPECT_EQ(seenInLateUpdate, "Shown");
    EXPECT_EQ(Current(a), "Idle");
}

TEST(AnimatorConditions, TestParametersAgainstThresholds) {
    using T = AnimatorParameterType;
    using M = AnimatorConditionMode;
    // Values are stored as float for all parameter types and converted in the switch below, so one
    // table can cover Int, Float and Bool.
    struct Case {
        T type;
        M mode;
        float threshold;
        float value;  // as the parameter's type
        bool fires;
    };
    // Greater and Less are strict: an Int of 2 against a threshold of 2 fires neither. If and
    // IfNot look only at the boolean, so their threshold stays 0.
    const Case cases[] = {
        {T::Int, M::Greater, 2, 3, true},       {T::Int, M::Greater, 2, 2, false},  {T::Int, M::Less, 2, 1, true},
        {T::Int, M::Less, 2, 2, false},         {T::Int, M::Equals, 2, 2, true},    {T::Int, M::Equals, 2, 3, false},
        {T::Int, M::NotEqual, 2, 3, true},      {T::Int, M::NotEqual, 2, 2, false}, {T::Float, M::Greater, 0.5f, 0.6f, true},
        {T::Float, M::Less, 0.5f, 0.6f, false}, {T::Bool, M::If, 0, 1, true},       {T::Bool, M::If, 0, 0, false},
        {T::Bool, M::IfNot, 0, 0, true},        {T::Bool, M::IfNot, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", mode " << static_cast<int>(c.mode)
                                        << ", value " << c.value);
        Runtime runtime;
        AnimatorController controller;
        controller.AddParameter("P", c.type);
        AnimatorLayer& layer = controller.AddLayer("Base");
        layer.AddState("A");
        layer.AddState("B");
        layer.AddTransition("A", "B").When(c.mode, "P", c.threshold);
        // A broken reference would also keep the transition from firing, so the cases that expect
        // false mean something only if the controller is valid.
        ASSERT_TRUE(controller.Validate().empty());
        auto* a = GameObject::Create("Subject")->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(&controller);
        switch (c.type) {
            case T::Int: a->SetInteger("P", static_cast<int>(c.value)); break;
            case T::Float: a->SetFloat("P", c.value); break;
            default: a->SetBool("P", c.value != 0.0f); break;
        }
        // One frame is enough, because the first update enters A and also tests its transitions,
        // and a transition without a duration completes at once.
        runtime.Frame();
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), c.fires);
    }
}

TEST_F(AnimatorRun, AnyStateReachesItsTargetFromEveryState) {
    m_controller.AddParameter("Hit", AnimatorParameterType::Trigger);
    AddState("Idle");
    AddState("Other");
    AddState("Hit");
    // "Any State" is used as a source without being added as a state. The last part of the test
    // depends on the flag: it keeps the transition from firing while "Hit" is already current.
    AddTransition("Any State", "Hit").When(AnimatorConditionMode::If, "Hit").m_canTransitionToSelf = false;
    Animator* a = MakeAnimator();
    m_runtime.Frame();
    a->SetTrigger("Hit");
    m_runtime.Frame();
    EXPECT_EQ(Current(a), "Hit");

    a->Play("Other");
    // Play takes effect at the next update, so "Other" has to become current before the trigger is
    // set again.
    m_runtime.Frame();
    a->SetTrigger("Hit");
    m_runtime.Frame();
    EXPECT_EQ(Current(a), "Hit");

    Take();
    a->SetTrigger("Hit");  // already there: no re-entry
    m_runtime.Frame();
    // A re-entry would have logged an Exit and an Enter here instead of the plain Update.
    EXPECT_EQ(Take(), (Log{"Hit.Update"}));
}

TEST_F(AnimatorRun, AnExitTimeFiresWhenTheSourceReachesIt) {
    AddState("A");  // no clip: 1 s long
    AddState("B");
    // An exit time is a sufficient reason on its own; this transition has no conditions.
    AddTransition("A", "B").m_hasExitTime = true;
    Animator* a = MakeAnimator();
    // Frame n leaves the state at (n - 1) / 60, since the first frame only enters it. Four more
    // frames bring it to 62/60, past the end of its one-second length.
    m_runtime.RunFrames(59);  // A at 58/60
    EXPECT_EQ(Current(a), "A");
    m_runtime.RunFrames(4);
    EXPECT_EQ(Current(a), "B");
}

TEST_F(AnimatorRun, AnExitTimeBelowOneWaitsForTheNextLoopOnceConditionsHold) {
    m_controller.AddParameter("Go", AnimatorParameterType::Bool);
    AddState("A");
    AddState("B");
    auto& t = AddTransition("A", "B").When(AnimatorConditionMode::If, "Go");
    t.m_hasExitTime = true;
    t.m_exitTime = 0.5f;
    Animator* a = MakeAnimator();
    m_runtime.RunFrames(73);  // A at 1.2: past 0.5 in its first loop and this one
    // The 0.5 mark of the second loop is still ahead at 1.5 when the condition becomes true, and
    // the mark at 0.5 was passed long ago. An exit time that merely had to be behind the state
    // would fire at once, so the check at 1.4 tells the two rules apart.
    a->SetBool("Go", true);
    m_runtime.RunFrames(12);  // 1.4
    EXPECT_EQ(Current(a), "A");
    // 94/60 = 1.57 is past 1.5, the next time the state reaches its exit point.
    m_runtime.RunFrames(10);  // 1.57
    EXPECT_EQ(Current(a), "B");
}

TEST_F(AnimatorRun, ATransitionEntersTheDestinationBeforeTheSourceExits) {
    m_controller.AddParameter("Show", AnimatorParameterType::Trigger);
    m_controller.AddParameter("Next", AnimatorParameterType::Trigger);
    AddState("A");
    AddState("B");
    AddState("C");
    // The starting update contributes no progress. Five further updates give 5/60 = 0.083, still
    // short of 0.09, and the sixth gives 0.1.
    AddTransition("A", "B").When(AnimatorConditionMode::If, "Show").m_duration = 0.09f;  // ends in the 6th update
    AddTransition("B", "C").When(AnimatorConditionMode::If, "Next");                     // instant
    Animator* a = MakeAnimator();
    m_runtime.Frame();
    Take();

    a->SetTrigger("Show");
    m_runtime.Frame();
    // The source is still updated in the frame that starts the transition, while the destination
    // is only entered and gets its first Update one frame later.
    EXPECT_EQ(Take(), (Log{"B.Enter", "A.Update"}));
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "A");
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
    for (int i = 0; i < 5; ++i) {
        m_runtime.Frame();
        EXPECT_EQ(Take(), (Log{"A.Update", "B.Update"})) << "update " << i + 1 << " of the transition";
    }
    m_runtime.Frame();
    // The source gets Exit in place of its Update in the closing frame, and the destination is
    // updated as usual.
    EXPECT_EQ(Take(), (Log{"A.Exit", "B.Update"}));
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "B");

    a->SetTrigger("Next");
    m_runtime.Frame();
    // Without a duration both calls fall into one update: the destination is entered first, then
    // the source exits, and neither is updated.
    EXPECT_EQ(Take(), (Log{"C.Enter", "B.Exit"}));
    EXPECT_EQ(Current(a), "C");
}

TEST_F(AnimatorRun, PlayJumpsAtTheNextUpdateAndCancelsATransition) {
    m_controller.AddParameter("Show", AnimatorParameterType::Trigger);
    AddState("A");
    AddState("B");
    AddState("C");
    // A full second, so the transition is still under way when Play interrupts it further down.
    AddTransition("A", "B").When(AnimatorConditionMode::If, "Show").m_duration = 1.0f;
    Animator* a = MakeAnimator();
    m_runtime.Frame();
    Take();

    a->Play("C", 0, 0.5f);
    EXPECT_EQ(Current(a), "A");
    m_runtime.Frame();
    // Play exits the old state before entering the new one, the reverse of a transition.
    EXPECT_EQ(Take(), (Log{"A.Exit", "C.Enter"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("C"));
    // The start offset is exact because the entering update does not advance the state.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    a->Play("A");
    // Only "A" has a transition, so the animator must really be back there before the trigger is
    // set.
    m_runtime.Frame();
    a->SetTrigger("Show");
    m_runtime.Frame();
    ASSERT_TRUE(a->IsInTransition(0));
    Take();
    a->Play("C");
    m_runtime.Frame();
    // Both sides of the cancelled transition had been entered, so both exit, the source first,
    // before the new state is entered.
    EXPECT_EQ(Take(), (Log{"A.Exit", "B.Exit", "C.Enter"}));
    EXPECT_FALSE(a->IsInTransition(0));

    Engine::LogCapture log;
    // The warning comes from the call itself; no frame has to run.
    a->Play("Nowhere");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Nowhere"));
}

TEST_F(AnimatorRun, ReEnablingStartsOverFromTheDefaults) {
    m_controller.AddParameter("Level", AnimatorParameterType::Int).m_defaultInt = 1;
    AddState("A");
    AddState("B");
    // The default of 1 does not exceed the threshold of 1, so the animator leaves "A" only after
    // the test sets 5. That makes the reset visible later: with 1 restored it stays in "A".
    AddTransition("A", "B").When(AnimatorConditionMode::Greater, "Level", 1);
    Animator* a = MakeAnimator();
    EXPECT_EQ(a->GetInteger("Level"), 1);
    a->SetInteger("Level", 5);
    m_runtime.Frame();
    EXPECT_EQ(Current(a), "B");

    // Re-enabling puts both the parameters and the current state back at once, but the Enter call
    // waits for the next update, as it does on a first start.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->GetInteger("Level"), 1);
    EXPECT_EQ(Current(a), "A");
    Take();
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"A.Enter"}));  // B was never told it exited: disabling calls nothing
}

TEST_F(AnimatorRun, StateClipsAreSampledAndBlendDuringATransition) {
    AnimationClip small;
    // One key each, so both clips give a constant scale and the blended value depends on the
    // transition's progress alone.
    small.AddCurve("", "m_localScale.x", {{0, 0}});
    AnimationClip big;
    big.AddCurve("", "m_localScale.x", {{0, 2}});
    m_controller.AddParameter("Grow", AnimatorParameterType::Trigger);
    AddState("Small", &small);
    AddState("Big", &big);
    AddTransition("Small", "Big").When(AnimatorConditionMode::If, "Grow").m_duration = 0.5f;
    Animator* a = MakeAnimator();
    Engine::Transform& t = a->GetTransform();
    m_runtime.Frame();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0.0f);

    a->SetTrigger("Grow");
    m_runtime.Frame();  // the transition starts: all Small
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0.0f);
    // 15 frames are 0.25 s of the 0.5 s duration, so each state weighs one half: 0.5 * 0 + 0.5 * 2
    // = 1.
    m_runtime.RunFrames(15);  // a quarter second in: half way
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-3f);
    // 35 frames in all exceed the 30 the transition takes, so only "Big" is sampled now.
    m_runtime.RunFrames(20);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
}

TEST_F(AnimatorRun, EachAnimatorWorksWithItsOwnBehaviourCopies) {
    AddState("A");
    AddState("B");
    Animator* first = MakeAnimator("First");
    Animator* second = MakeAnimator("Second");
    const std::vector<StateLog*> mine = first->GetBehaviours<StateLog>();
    const std::vector<StateLog*> theirs = second->GetBehaviours<StateLog>();
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(first->Behaviours().size(), 2u);
    // GetBehaviours follows the order of the states, so index 1 belongs to "B".
    EXPECT_EQ(mine[1]->m_tag, "B");
    EXPECT_NE(mine[0], theirs[0]);
    // Also different from the object stored in the controller: changing a copy must affect neither
    // the asset nor the other animator.
    EXPECT_NE(mine[0], m_controller.Layers()[0].m_states[0].m_behaviours[0].get());

    mine[0]->m_tag = "Changed";
    m_runtime.Frame();
    // The new tag shows up for the first animator only; the second still logs "A".
    EXPECT_EQ(Take(), (Log{"Changed.Enter", "A.Enter"}));  // animators update in the order they were enabled
}

TEST_F(AnimatorRun, ValidateNamesEachBadReferenceAndTheRestStillRuns) {
    m_controller.AddParameter("Level", AnimatorParameterType::Int);
    m_controller.AddParameter("Show", AnimatorParameterType::Trigger);
    AddState("A");
    AddState("B");
    // Waits for the same trigger as the valid transition at the end. It is skipped because its
    // target does not exist, and it must not use up the trigger on the way.
    AddTransition("A", "Nowhere").When(AnimatorConditionMode::If, "Show");
    AddTransition("A", "B").When(AnimatorConditionMode::If, "Missing");
    AddTransition("A", "B").When(AnimatorConditionMode::If, "Level");
    AddTransition("B", "A");
    // The one usable transition comes last, so the broken ones from "A" are considered before it
    // and must not block it.
    AddTransition("A", "B").When(AnimatorConditionMode::If, "Show");
    using testing::HasSubstr;
    // ElementsAre fixes both the number and the order of the messages: one for each broken
    // transition, none for the fifth.
    EXPECT_THAT(m_controller.Validate(),
                testing::ElementsAre(HasSubstr("m_layers[0].m_transitions[0].m_to: no state named 'Nowhere'"),
                                     HasSubstr("m_transitions[1].m_conditions[0].m_parameter: no parameter named 'Missing'"),
                                     HasSubstr("m_transitions[2].m_conditions[0].m_mode: 'Level' is an int"),
                                     HasSubstr("m_transitions[3]: has neither conditions nor an exit time")));

    Engine::LogCapture log;
    Animator* a = MakeAnimator();
    // Assigning the controller reports each of the four problems as an error and still leaves the
    // animator running.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4);
    a->SetTrigger("Show");
    m_runtime.Frame();
    EXPECT_EQ(Current(a), "B");
}

TEST(AnimatorControllerContent, LoadsWithPolymorphicBehaviours) {
    // "Hidden" is listed second but named as the default, so it must win over the first state.
    // "Shown" carries a behaviour given by its registered type name, which the loader has to
    // create as a StateLog.
    const char* json = R"({"schema": 1, "kind": "asset", "type": "AnimatorController", "fields": {
        "m_parameters": [{"m_name": "Show", "m_type": "Trigger"}, {"m_name": "Stars", "m_type": "Int", "m_defaultInt": 2}],
        "m_layers": [{"m_name": "Base", "m_defaultState": "Hidden",
            "m_states": [
                {"m_name": "Shown", "m_speed": 2,
                 "m_behaviours": [{"type": "AnimatorTestStateLog", "fields": {"m_tag": "shown"}}]},
                {"m_name": "Hidden"}],
            "m_transitions": [
                {"m_from": "Any State", "m_to": "Shown", "m_canTransitionToSelf": false,
                 "m_conditions": [{"m_mode": "If", "m_parameter": "Show"}]},
                {"m_from": "Shown", "m_to": "Hidden", "m_hasExitTime": true, "m_exitTime": 1, "m_duration": 0.25,
                 "m_hasFixedDuration": false}]}]}})";
    Engine::Loaded<Engine::Object> loaded = Engine::ContentLoader().ReadAsset(json, "Praise.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    // loaded keeps ownership, and the animator works with this controller until the end of the
    // test, so loaded has to outlive those uses.
    auto* controller = dynamic_cast<AnimatorController*>(loaded.value.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->Validate().empty());

    // This test does not use the AnimatorRun fixture, so it clears the shared log itself, here and
    // at the end.
    Calls().clear();
    Runtime runtime;
    auto* a = GameObject::Create("Praise")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(controller);
    EXPECT_EQ(a->GetInteger("Stars"), 2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    a->SetTrigger("Show");
    runtime.Frame();
    // "Hidden" is entered and left within the same update but has no behaviour, so only "Shown"
    // appears in the log.
    EXPECT_EQ(Calls(), (Log{"shown.Enter"}));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speed, 2.0f);
    runtime.RunFrames(31);  // 1 s state at speed 2: its exit time passes in the 31st update
    // The duration keeps the transition open at this point. Without one, "Hidden" would already be
    // the current state.
    EXPECT_TRUE(a->IsInTransition(0));
    Calls().clear();
}

// A state's speed parameter scales its time by the parameter's value as it is in each update;
// one that names no float parameter is reported and leaves the state at its own speed.
TEST(AnimatorControllerContent, ASpeedParameterScalesTheStateTime) {
    // "Count" exists but is an Int, which tests the type check and not just the lookup by name.
    // The second layer is there to show that the bad reference leaves its state running normally.
    const char* json = R"({"schema": 1, "kind": "asset", "type": "AnimatorController", "fields": {
        "m_parameters": [{"m_name": "ShowSpeed", "m_type": "Float", "m_defaultFloat": 2},
                         {"m_name": "Count", "m_type": "Int"}],
        "m_layers": [
            {"m_name": "Base", "m_states": [{"m_name": "Show", "m_speed": 1.5, "m_speedParameter": "ShowSpeed"}]},
            {"m_name": "Other", "m_states": [{"m_name": "Idle", "m_speedParameter": "Count"}]}]}})";
    Engine::Loaded<Engine::Object> loaded = Engine::ContentLoader().ReadAsset(json, "Fly.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    auto* controller = dynamic_cast<AnimatorController*>(loaded.value.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_THAT(controller->Validate(),
                testing::ElementsAre(testing::HasSubstr("m_layers[1].m_states[0].m_speedParameter: no float parameter "
                                                        "named 'Count'")));

    Engine::LogCapture log;
    Runtime runtime;  // 1/60 s a frame
    auto* a = GameObject::Create("Fly")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(controller);
    runtime.RunFrames(11);  // entered in the first update, then 10 updates of 1/60 s at 1.5 x 2
    // 10/60 s at a speed of 1.5 times a parameter of 2 gives 0.5 of the one-second state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // Reports the parameter's value alone, not its product with the state's own speed of 1.5.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.0f);
    // The rejected parameter does not scale anything, so ten updates at the state's own speed give
    // 10/60.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 10.0f / 60.0f, 1e-4f);

    // Zero stops the time without leaving the state, so five more updates change nothing.
    a->SetFloat("ShowSpeed", 0.0f);
    runtime.RunFrames(5);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    a->SetFloat("ShowSpeed", -1.0f);  // backwards, as a negative speed would run it
    runtime.RunFrames(4);
    // Four updates at 1.5 * -1 take away 4/60 * 1.5 = 0.1 from 0.5. The value is read in each
    // update, so the change of sign takes effect without re-entering the state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}

}  // namespace
