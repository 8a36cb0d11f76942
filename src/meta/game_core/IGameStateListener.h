#pragma once
// Told of every game state entered and left: on entry once the state has subscribed to its
// requests, before it is current and before its OnEnter; on exit while it is still current and
// subscribed, before its OnExit. The game-core module is the listener. Main thread only.

class BaseGameState;

namespace Zarvo::Meta::GameCore {

class IGameStateListener {
public:
    virtual ~IGameStateListener() = default;

    virtual void OnStateEnter(BaseGameState& baseGameState) = 0;
    virtual void OnStateExit(BaseGameState& baseGameState) = 0;
};

}  // namespace Zarvo::Meta::GameCore
