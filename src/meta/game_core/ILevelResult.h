#pragma once
// The level's outcome, reported by whoever decides it. Each raising operation calls its
// event's subscribers at once, in subscription order. Main thread only.

#include "platform/rx/Event.h"

class ILevelResult {
public:
    virtual ~ILevelResult() = default;

    virtual Rx::EventSource<>& OnLevelCompleteEvent() = 0;
    virtual Rx::EventSource<>& OnLevelRestartEvent() = 0;
    virtual Rx::EventSource<>& OnLevelFailEvent() = 0;

    virtual void OnLevelComplete() = 0;
    virtual void OnLevelRestart() = 0;
    virtual void OnLevelFail() = 0;
};
