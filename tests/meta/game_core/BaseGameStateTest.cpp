// A game state on a real animator: what entering and leaving do and in which order, and that
// the hub's requests reach only the current state(s).
#include "meta/game_core/BaseGameState.h"

#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/GameState.h"
#include "meta/game_core/StateManagerProxy.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::AnimatorConditionMode;
using Engine::AnimatorParameterType;
using Log = std::vector<std::string>;

// Drives a two-state animator whose states are TaggedState behaviours and checks the exact order
// of what happens. The states, the listener and the hub's events all append to the one static log
// returned here, so a single list shows how they interleave. The fixture injects the states by
// hand, a Frame moves the animator, and requests raised on the proxy between frames reach the
// subscribed states at once. Take empties the log, so each expectation covers only the calls made
// since the previous one.
Log& Calls() {
    static Log calls;
    return calls;
}

// Logs its callbacks under its tag; a level complete moves the machine on.
class TaggedState : public BaseGameState {
public:
    std::string m_tag;

protected:
    void OnInit(Engine::Animator& animator) override {
        BaseGameState::OnInit(animator);
        Calls().push_back(m_tag + ".Init");
    }
    void OnEnter() override {
        BaseGameState::OnEnter();
        // The suffix appears only if the state is not yet current when it enters. The expected
        // lists have the plain "A.Enter", so a change in that order fails the comparison.
        Calls().push_back(m_tag + ".Enter" + (IsOnState() ? "" : " (not on state)"));
    }
    void OnExit() override {
        // Asked before the base call so that nothing done there can affect the answer. A plain
        // "A.Exit" means the state had already stopped being current when OnExit began.
        Calls().push_back(m_tag + ".Exit" + (IsOnState() ? " (on state)" : ""));
        BaseGameState::OnExit();
    }
    void OnUpdate() override { Calls().push_back(m_tag + ".Update"); }
    void OnStateComplete() override { Calls().push_back(m_tag + ".StateComplete"); }
    void OnLevelFail() override { Calls().push_back(m_tag + ".LevelFail"); }
    void OnLevelRestart() override { Calls().push_back(m_tag + ".LevelRestart"); }
    void OnReturnToMenu() override { Calls().push_back(m_tag + ".ReturnToMenu"); }
    void OnLevelComplete() override {
        Calls().push_back(m_tag + ".LevelComplete");
        // Setting the trigger does not leave the state by itself; the animator acts on it at its
        // next update, so this state still hears requests raised in the meantime.
        m_animator->SetTrigger(GameState::OnNext);
    }
};
const bool registered =
    Reflect::Register<TaggedState>("BaseGameStateTest.TaggedState").Base<BaseGameState>().Field("m_tag", &TaggedState::m_tag);

// Logs what it is told and, while `probe` is set, asks for a state complete from inside.
class Listener : public Zarvo::Meta::GameCore::IGameStateListener {
public:
    void OnStateEnter(BaseGameState& state) override { Record("listener.Enter", state); }
    void OnStateExit(BaseGameState& state) override { Record("listener.Exit", state); }

    std::shared_ptr<StateManagerProxy> m_proxy;
    // While set, each notification raises a state complete in the middle of the change of state,
    // and the ".StateComplete" lines that follow show who is subscribed at that very moment.
    bool m_probe = false;

private:
    void Record(const std::string& what, BaseGameState& state) {
        // The cast holds because every state in this controller gets a TaggedState and nothing
        // else.
        Calls().push_back(what + " " + static_cast<TaggedState&>(state).m_tag + (state.IsOnState() ? " on state" : ""));
        if (m_probe) m_proxy->OnStateComplete();
    }
};

class BaseGameStateTest : public testing::Test {
protected:
    BaseGameStateTest() {
        Calls().clear();
        m_controller.SetName("GameCore");
        m_controller.AddParameter(std::string(GameState::OnNext), AnimatorParameterType::Trigger);
        Engine::AnimatorLayer& layer = m_controller.AddLayer("Base");
        for (const char* name : {"A", "B"}) layer.AddState(name, nullptr).AddBehaviour<TaggedState>().m_tag = name;
        layer.m_defaultState = "A";
        // Both directions use the same trigger, so each level complete moves A to B or B to A. The
        // way back is needed to check a second entry into A.
        layer.AddTransition("A", "B").When(AnimatorConditionMode::If, std::string(GameState::OnNext));
        layer.AddTransition("B", "A").When(AnimatorConditionMode::If, std::string(GameState::OnNext));

        // One instance serves the proxy and all its interfaces, so what the test raises on m_proxy
        // is what the injected states hear.
        m_container.BindInterfacesAndSelfTo<StateManagerProxy, IStateComplete, ILevelResult, ILevelExit, IGameState>()
            .AsSingle();
        m_container.Bind<Zarvo::Meta::GameCore::IGameStateListener>().FromInstance(m_listener);
        m_container.Bind<Zarvo::Meta::GameCore::GameCoreConfig>().FromInstance(m_config);
        m_container.Bind<Zarvo::Meta::GameCore::DataModel>().FromInstance(std::make_shared<Zarvo::Meta::GameCore::DataModel>());
        m_proxy = m_container.Resolve<StateManagerProxy>();
        m_listener->m_proxy = m_proxy;
        m_proxy->OnGameStateEnterEvent().Add([](BaseGameState& s) { Calls().push_back("hub.Enter " + Tag(s)); }).AddTo(m_hub);
        m_proxy->OnGameStateExitEvent().Add([](BaseGameState& s) { Calls().push_back("hub.Exit " + Tag(s)); }).AddTo(m_hub);

        m_animator = Engine::GameObject::Create("GameCore")->AddComponent<Engine::Animator>();
        m_animator->SetRuntimeAnimatorController(&m_controller);
        // Must run before the first Frame, which already enters A. Inject takes an untyped address
        // with its type: dynamic_cast to void* gives the start of the complete object, which
        // matches the type that typeid finds for the same object.
        for (Engine::StateMachineBehaviour* behaviour : m_animator->Behaviours()) {
            m_container.Inject(dynamic_cast<void*>(behaviour), *Reflect::Registry::Get().Find(typeid(*behaviour)));
        }
    }
    // The log is static and outlives the fixture, so it is emptied here as well as in the
    // constructor to keep one test's lines out of the next.
    ~BaseGameStateTest() override { Calls().clear(); }

    static std::string Tag(BaseGameState& state) { return static_cast<TaggedState&>(state).m_tag; }
    static Log Take() {
        Log taken;
        taken.swap(Calls());
        return taken;
    }
    // Level complete is left out because TaggedState answers it by arming the trigger, which would
    // move the machine at the next frame.
    void RaiseAllRequests() {
        m_proxy->OnStateComplete();
        m_proxy->OnLevelRestart();
        m_proxy->OnReturnToMenu();
        m_proxy->OnLevelFail();
    }

    Engine::Runtime m_runtime;
    Engine::AnimatorController m_controller;
    Zarvo::Meta::GameCore::GameCoreConfig m_config;
    std::shared_ptr<Listener> m_listener = std::make_shared<Listener>();
    DI::Container m_container;
    std::shared_ptr<StateManagerProxy> m_proxy;
    Rx::CompositeDisposable m_hub;
    Engine::Animator* m_animator = nullptr;
};

TEST_F(BaseGameStateTest, EnteringSubscribesTellsTheListenerThenBecomesCurrentThenEnters) {
    RaiseAllRequests();
    m_proxy->OnLevelComplete();
    EXPECT_TRUE(Take().empty()) << "no state is current yet: the requests reach nobody";

    // With the probe on, "A.StateComplete" right after "listener.Enter A" proves that A subscribes
    // before the listener is told. The listener's line lacks " on state", so A becomes current
    // only later.
    m_listener->m_probe = true;
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"A.Init", "listener.Enter A", "A.StateComplete", "hub.Enter A", "A.Enter"}))
        << "subscribed before the listener hears of it, current only after";
    m_listener->m_probe = false;

    RaiseAllRequests();
    m_runtime.Frame();
    // The four requests are logged before the frame's "A.Update", and there is no second
    // "A.Enter": a state that stays current is only updated.
    EXPECT_EQ(Take(), (Log{"A.StateComplete", "A.LevelRestart", "A.ReturnToMenu", "A.LevelFail", "A.Update"}));
}

TEST_F(BaseGameStateTest, LeavingTellsTheListenerWhileSubscribedThenUnsubscribesThenExits) {
    m_runtime.Frame();
    // Drops the lines of A's first entry so that the next Take starts from a settled A.
    Take();

    // Both results of one frame reach A: the trigger moves the machine only at the next update.
    m_proxy->OnLevelComplete();
    m_proxy->OnLevelComplete();
    EXPECT_EQ(Take(), (Log{"A.LevelComplete", "A.LevelComplete"}));

    m_listener->m_probe = true;
    // Each listener call probes once. On B's entry and again on A's exit both states answer, A
    // first, as it subscribed first. "A.Exit" comes without " (on state)", so A stopped being
    // current between the listener's call and its own OnExit.
    m_runtime.Frame();
    // B enters before A leaves, so while A is told of its exit both are subscribed.
    EXPECT_EQ(Take(), (Log{"B.Init", "listener.Enter B", "A.StateComplete", "B.StateComplete", "hub.Enter B", "B.Enter",
                           "listener.Exit A on state", "A.StateComplete", "B.StateComplete", "A.Exit", "hub.Exit A"}));
    m_listener->m_probe = false;

    RaiseAllRequests();
    // A's lines are gone although it was subscribed a frame ago: leaving has removed its
    // subscriptions.
    EXPECT_EQ(Take(), (Log{"B.StateComplete", "B.LevelRestart", "B.ReturnToMenu", "B.LevelFail"}));

    m_proxy->OnLevelComplete();
    m_runtime.Frame();
    const Log back = Take();
    EXPECT_EQ(back.front(), "B.LevelComplete");
    EXPECT_EQ(std::count(back.begin(), back.end(), "A.Init"), 0) << "initialised on the first entry only";
    EXPECT_NE(std::find(back.begin(), back.end(), "A.Enter"), back.end());
}

TEST_F(BaseGameStateTest, AStateEnteredBeforeItWasInjectedLogsAndStaysIdle) {
    // Shares the controller with the fixture's animator but has behaviours of its own, and the
    // constructor injected only the other animator's. That makes its A and B the uninjected ones.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<Engine::Animator>();
    bare->SetRuntimeAnimatorController(&m_controller);
    // Has to exist before the frame that enters the bare A, or the first error would be missed.
    Engine::LogCapture log;
    m_runtime.Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "BaseGameStateTest.TaggedState on \"A\" was entered before"));
    Take();

    // Moves only the bare animator to B. The injected one stays in A and gives one "A.Update" for
    // each of the two frames.
    bare->SetTrigger(GameState::OnNext);
    m_runtime.Frame();
    m_runtime.Frame();
    EXPECT_EQ(Take(), (Log{"A.Update", "A.Update"})) << "the injected animator runs on; the bare one's states do nothing";
    // One error for each bare entry, A and then B. The frames spent in those states add none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2) << "B was entered bare too";
}

}  // namespace
