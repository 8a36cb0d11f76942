#pragma once
// STAND-IN for the game state machine's event hub until the game core exists: the level
// scene's IGameState and ILevelResult in one object. Replaced by the state machine; keep it
// small. Main thread only.
//
// OnLevelComplete() raises OnLevelCompleteEvent, then does what the state machine would do,
// all within the call: advances the user's level index and saves it and raises
// OnLevelEnd(true), on which the level driver replaces the level. OnLevelRestart() and OnLevelFail() only raise their events. Every raising
// operation is written to the trace as "game_state" with "event".

#include "meta/game_core/IGameState.h"
#include "meta/game_core/ILevelResult.h"
#include "platform/di/Container.h"

#include <memory>

namespace Zarvo::Meta::Core::Model::User {
class User;
}

class GameStateStandIn final : public IGameState, public ILevelResult {
public:
    using InjectConstructor = DI::Args<Zarvo::Meta::Core::Model::User::User>;

    // `user` may be null: the level index is then not advanced.
    explicit GameStateStandIn(std::shared_ptr<Zarvo::Meta::Core::Model::User::User> user) : m_user(std::move(user)) {}

    // IGameState
    Zarvo::Core::EventSource<BaseGameState&>& OnGameStateEnterEvent() override { return m_gameStateEnter; }
    Zarvo::Core::EventSource<BaseGameState&>& OnGameStateExitEvent() override { return m_gameStateExit; }
    Zarvo::Core::EventSource<>& OnLevelStartEvent() override { return m_levelStart; }
    Zarvo::Core::EventSource<bool>& OnLevelEndEvent() override { return m_levelEnd; }
    Zarvo::Core::EventSource<>& OnSubLevelStartEvent() override { return m_subLevelStart; }
    Zarvo::Core::EventSource<>& OnSubLevelEndEvent() override { return m_subLevelEnd; }
    void OnGameStateEnter(BaseGameState& state) override;
    void OnGameStateExit(BaseGameState& state) override;
    void OnLevelStart() override;
    void OnLevelEnd(bool isWin) override;
    void OnSubLevelStart() override;
    void OnSubLevelEnd() override;

    // ILevelResult
    Zarvo::Core::EventSource<>& OnLevelCompleteEvent() override { return m_levelComplete; }
    Zarvo::Core::EventSource<>& OnLevelRestartEvent() override { return m_levelRestart; }
    Zarvo::Core::EventSource<>& OnLevelFailEvent() override { return m_levelFail; }
    void OnLevelComplete() override;
    void OnLevelRestart() override;
    void OnLevelFail() override;

private:
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    Zarvo::Core::Event<BaseGameState&> m_gameStateEnter;
    Zarvo::Core::Event<BaseGameState&> m_gameStateExit;
    Zarvo::Core::Event<> m_levelStart;
    Zarvo::Core::Event<bool> m_levelEnd;
    Zarvo::Core::Event<> m_subLevelStart;
    Zarvo::Core::Event<> m_subLevelEnd;
    Zarvo::Core::Event<> m_levelComplete;
    Zarvo::Core::Event<> m_levelRestart;
    Zarvo::Core::Event<> m_levelFail;
};
