#pragma once
// The game core's event hub: one object bound under all five of its interfaces. The level
// scene and the panels report results and requests to it, the level loader its finished
// loads, and the game states their own changes. Each raising operation calls its event's
// subscribers at once, in subscription order, with its argument; with none it does nothing.
// Every raise is written to the trace first, as "game_state" with its "event" (the game
// state's animator state name as "state" for enter and exit, "isWin" for a level end).
// Main thread only.

#include "meta/game_core/IGameState.h"
#include "meta/game_core/ILevelExit.h"
#include "meta/game_core/ILevelPreLoader.h"
#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/IStateComplete.h"
#include "platform/rx/Event.h"

class StateManagerProxy final : public IStateComplete,
                                public ILevelResult,
                                public ILevelExit,
                                public ILevelPreLoader,
                                public IGameState {
public:
    // IGameState
    Rx::EventSource<BaseGameState&>& OnGameStateEnterEvent() override { return m_onGameStateEnterEvent; }
    Rx::EventSource<BaseGameState&>& OnGameStateExitEvent() override { return m_onGameStateExitEvent; }
    Rx::EventSource<>& OnLevelStartEvent() override { return m_onLevelStartEvent; }
    Rx::EventSource<bool>& OnLevelEndEvent() override { return m_onLevelEndEvent; }
    Rx::EventSource<>& OnSubLevelStartEvent() override { return m_onSubLevelStartEvent; }
    Rx::EventSource<>& OnSubLevelEndEvent() override { return m_onSubLevelEndEvent; }
    void OnGameStateEnter(BaseGameState& state) override;
    void OnGameStateExit(BaseGameState& state) override;
    void OnLevelStart() override;
    void OnLevelEnd(bool isWin) override;
    void OnSubLevelStart() override;
    void OnSubLevelEnd() override;

    // ILevelPreLoader
    Rx::EventSource<Engine::Object*>& OnExtendedLoadLevelCompleteEvent() override {
        return m_onExtendedLoadLevelCompleteEvent;
    }
    Rx::EventSource<>& OnPreLoadLevelCompleteEvent() override { return m_onPreLoadLevelCompleteEvent; }
    void OnExtendedLoadLevelComplete(Engine::Object* asset) override;
    void OnPreLoadLevelComplete() override;

    // IStateComplete
    Rx::EventSource<>& OnStateCompleteEvent() override { return m_onStateCompleteEvent; }
    void OnStateComplete() override;

    // ILevelExit
    Rx::EventSource<>& OnReturnToMenuEvent() override { return m_onReturnToMenuEvent; }
    void OnReturnToMenu() override;

    // ILevelResult
    Rx::EventSource<>& OnLevelCompleteEvent() override { return m_onLevelCompleteEvent; }
    Rx::EventSource<>& OnLevelRestartEvent() override { return m_onLevelRestartEvent; }
    Rx::EventSource<>& OnLevelFailEvent() override { return m_onLevelFailEvent; }
    void OnLevelComplete() override;
    void OnLevelRestart() override;
    void OnLevelFail() override;

private:
    Rx::Event<BaseGameState&> m_onGameStateEnterEvent;
    Rx::Event<BaseGameState&> m_onGameStateExitEvent;
    Rx::Event<> m_onLevelStartEvent;
    Rx::Event<bool> m_onLevelEndEvent;
    Rx::Event<> m_onSubLevelStartEvent;
    Rx::Event<> m_onSubLevelEndEvent;
    Rx::Event<Engine::Object*> m_onExtendedLoadLevelCompleteEvent;
    Rx::Event<> m_onPreLoadLevelCompleteEvent;
    Rx::Event<> m_onStateCompleteEvent;
    Rx::Event<> m_onReturnToMenuEvent;
    Rx::Event<> m_onLevelCompleteEvent;
    Rx::Event<> m_onLevelRestartEvent;
    Rx::Event<> m_onLevelFailEvent;
};
