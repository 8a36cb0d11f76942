#pragma once
// A request to the current game state: the work it waits for is done. The raising operation
// calls the event's subscribers at once, in subscription order. Main thread only.

#include "platform/rx/Event.h"

class IStateComplete {
public:
    virtual ~IStateComplete() = default;

    virtual Rx::EventSource<>& OnStateCompleteEvent() = 0;

    virtual void OnStateComplete() = 0;
};
