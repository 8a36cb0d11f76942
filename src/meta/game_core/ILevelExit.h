#pragma once
// A request to the current game state: leave the level for the menu. The raising operation
// calls the event's subscribers at once, in subscription order. Main thread only.

#include "core/utils/Event.h"

class ILevelExit {
public:
    virtual ~ILevelExit() = default;

    virtual Zarvo::Core::EventSource<>& OnReturnToMenuEvent() = 0;

    virtual void OnReturnToMenu() = 0;
};
