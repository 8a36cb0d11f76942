#pragma once
// The base of the game's states: one behaviour on each state of the game-core animator. While
// its state is current it is subscribed to the requests of the event hub (state complete,
// level complete, restart, fail, return to menu), so a request reaches the state that is
// current when it is made. The engine calls it in the Animation step (Animator.h says when);
// the container must have injected it before its state is first entered (one entered without
// its services logs an error and stays idle). Main thread only.
//
// Entered: on the first entry OnInit(animator); subscribe to state complete, level complete,
// level restart, return to menu and level fail, in that order; the listener's OnStateEnter;
// IsOnState() true; OnEnter().
// Left: the listener's OnStateExit; IsOnState() false; unsubscribe in the reverse order;
// OnExit().
//
// Concrete states call the base OnEnter first in their own and the base OnExit last in theirs.

#include "meta/game_core/DataModel.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/IGameState.h"
#include "meta/game_core/IGameStateListener.h"
#include "meta/game_core/ILevelExit.h"
#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/IStateComplete.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BaseGameState : public Engine::StateMachineBehaviour {
public:
    bool IsOnState() const { return m_isOnState; }
    // The name of the animator state this behaviour was last entered on.
    const std::string& StateName() const { return m_stateName; }

    void SetGameStateListener(std::shared_ptr<Zarvo::Meta::GameCore::IGameStateListener> listener) {
        m_gameStateListener = std::move(listener);
    }

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) final;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) final;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int layerIndex) final;

    // From the container.
    std::shared_ptr<IGameState> m_gameState;
    std::shared_ptr<ILevelExit> m_levelExit;
    std::shared_ptr<ILevelResult> m_levelResult;
    std::shared_ptr<IStateComplete> m_stateComplete;
    Engine::Handle<Zarvo::Meta::GameCore::GameCoreConfig> m_gameConfig;
    std::shared_ptr<Zarvo::Meta::GameCore::DataModel> m_gameManagerData;

protected:
    BaseGameState() = default;

    virtual void OnInit(Engine::Animator& animator);
    virtual void OnEnter();  // raises IGameState.OnGameStateEnter(*this)
    virtual void OnExit();   // raises IGameState.OnGameStateExit(*this)
    virtual void OnUpdate() {}
    virtual void OnStateComplete() {}
    virtual void OnLevelFail() {}
    virtual void OnLevelRestart() {}
    virtual void OnLevelComplete() {}
    virtual void OnReturnToMenu() {}

    const std::shared_ptr<Zarvo::Meta::GameCore::IGameStateListener>& GameStateListener() const {
        return m_gameStateListener;
    }

    // Sets a trigger of this state's animator; the animator acts on it at its next update.
    void SetTrigger(std::string_view trigger);
    // The level order's entry for a 0-based level index; null (logged) when there is none.
    const Zarvo::Meta::GameCore::LevelsConfig::LevelConfig* LevelConfigAt(int levelIndex) const;
    // The id of that entry's first sub-level; null (logged) when there is no entry or it lists none.
    const std::string* FirstSubLevelAt(int levelIndex) const;

    Engine::Handle<Engine::Animator> m_animator;  // the animator that runs this state, from the first entry

private:
    std::shared_ptr<Zarvo::Meta::GameCore::IGameStateListener> m_gameStateListener;
    std::vector<Rx::Subscription> m_requests;  // in subscription order while the state is current
    std::string m_stateName;
    bool m_isOnState = false;
    bool m_isInit = false;
};
