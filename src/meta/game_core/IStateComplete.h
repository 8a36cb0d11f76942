#pragma once
// A request to the current game state: the work it waits for is done. The raising operation
// calls the event's subscribers at once, in subscription order. Main thread only.

#include "core/utils/Event.h"

class IStateComplete {
public:
    virtual ~IStateComplete() = default;

    virtual Zarvo::Core::EventSource<>& OnStateCompleteEvent() = 0;

    virtual void OnStateComplete() = 0;
};
