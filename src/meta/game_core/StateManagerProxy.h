#pragma once
// The game core's event hub: one object bound under all five of its interfaces. The level
// scene and the panels report results and requests to it, the level loader its finished
// loads, and the game states their own changes. Each raising operation calls its event's
// subscribers at once, in subscription order, with its argument; with none it does nothing.
// Every raise is written to the trace first, as "game_state" with its "event" (the game
// state's animator state name as "state" for enter and exit, "isWin" for a level end).
// Main thread only.

#include "core/utils/Event.h"
#include "meta/game_core/IGameState.h"
#include "meta/game_core/ILevelExit.h"
#include "meta/game_core/ILevelPreLoader.h"
#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/IStateComplete.h"

class StateManagerProxy final : public IStateComplete,
                                public ILevelResult,
                                public ILevelExit,
                                public ILevelPreLoader,
                                public IGameState {
public:
    // IGameState
    Zarvo::Core::EventSource<BaseGameState&>& OnGameStateEnterEvent() override { return m_onGameStateEnterEvent; }
    Zarvo::Core::EventSource<BaseGameState&>& OnGameStateExitEvent() override { return m_onGameStateExitEvent; }
    Zarvo::Core::EventSource<>& OnLevelStartEvent() override { return m_onLevelStartEvent; }
    Zarvo::Core::EventSource<bool>& OnLevelEndEvent() override { return m_onLevelEndEvent; }
    Zarvo::Core::EventSource<>& OnSubLevelStartEvent() override { return m_onSubLevelStartEvent; }
    Zarvo::Core::EventSource<>& OnSubLevelEndEvent() override { return m_onSubLevelEndEvent; }
    void OnGameStateEnter(BaseGameState& state) override;
    void OnGameStateExit(BaseGameState& state) override;
    void OnLevelStart() override;
    void OnLevelEnd(bool isWin) override;
    void OnSubLevelStart() override;
    void OnSubLevelEnd() override;

    // ILevelPreLoader
    Zarvo::Core::EventSource<Engine::Object*>& OnExtendedLoadLevelCompleteEvent() override {
        return m_onExtendedLoadLevelCompleteEvent;
    }
    Zarvo::Core::EventSource<>& OnPreLoadLevelCompleteEvent() override { return m_onPreLoadLevelCompleteEvent; }
    void OnExtendedLoadLevelComplete(Engine::Object* asset) override;
    void OnPreLoadLevelComplete() override;

    // IStateComplete
    Zarvo::Core::EventSource<>& OnStateCompleteEvent() override { return m_onStateCompleteEvent; }
    void OnStateComplete() override;

    // ILevelExit
    Zarvo::Core::EventSource<>& OnReturnToMenuEvent() override { return m_onReturnToMenuEvent; }
    void OnReturnToMenu() override;

    // ILevelResult
    Zarvo::Core::EventSource<>& OnLevelCompleteEvent() override { return m_onLevelCompleteEvent; }
    Zarvo::Core::EventSource<>& OnLevelRestartEvent() override { return m_onLevelRestartEvent; }
    Zarvo::Core::EventSource<>& OnLevelFailEvent() override { return m_onLevelFailEvent; }
    void OnLevelComplete() override;
    void OnLevelRestart() override;
    void OnLevelFail() override;

private:
    Zarvo::Core::Event<BaseGameState&> m_onGameStateEnterEvent;
    Zarvo::Core::Event<BaseGameState&> m_onGameStateExitEvent;
    Zarvo::Core::Event<> m_onLevelStartEvent;
    Zarvo::Core::Event<bool> m_onLevelEndEvent;
    Zarvo::Core::Event<> m_onSubLevelStartEvent;
    Zarvo::Core::Event<> m_onSubLevelEndEvent;
    Zarvo::Core::Event<Engine::Object*> m_onExtendedLoadLevelCompleteEvent;
    Zarvo::Core::Event<> m_onPreLoadLevelCompleteEvent;
    Zarvo::Core::Event<> m_onStateCompleteEvent;
    Zarvo::Core::Event<> m_onReturnToMenuEvent;
    Zarvo::Core::Event<> m_onLevelCompleteEvent;
    Zarvo::Core::Event<> m_onLevelRestartEvent;
    Zarvo::Core::Event<> m_onLevelFailEvent;
};
