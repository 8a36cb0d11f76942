#pragma once
// A request to the current game state: leave the level for the menu. The raising operation
// calls the event's subscribers at once, in subscription order. Main thread only.

#include "platform/rx/Event.h"

class ILevelExit {
public:
    virtual ~ILevelExit() = default;

    virtual Rx::EventSource<>& OnReturnToMenuEvent() = 0;

    virtual void OnReturnToMenu() = 0;
};
