#pragma once
// Game-state notifications of the game state machine. Each raising operation calls its
// event's subscribers at once, in subscription order. Main thread only.

#include "platform/rx/Event.h"

class BaseGameState;

class IGameState {
public:
    virtual ~IGameState() = default;

    virtual Rx::EventSource<BaseGameState&>& OnGameStateEnterEvent() = 0;
    virtual Rx::EventSource<BaseGameState&>& OnGameStateExitEvent() = 0;
    virtual Rx::EventSource<>& OnLevelStartEvent() = 0;
    virtual Rx::EventSource<bool>& OnLevelEndEvent() = 0;  // isWin
    virtual Rx::EventSource<>& OnSubLevelStartEvent() = 0;
    virtual Rx::EventSource<>& OnSubLevelEndEvent() = 0;

    virtual void OnGameStateEnter(BaseGameState& state) = 0;
    virtual void OnGameStateExit(BaseGameState& state) = 0;
    virtual void OnLevelStart() = 0;
    virtual void OnLevelEnd(bool isWin) = 0;
    virtual void OnSubLevelStart() = 0;
    virtual void OnSubLevelEnd() = 0;
};
