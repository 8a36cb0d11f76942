#pragma once
// What the desktop stand-ins of the analytics SDKs share: their events go to the collector
// given when they are made, or nowhere when none was given. Main thread only.

#include "platform/data/Trace.h"
#include "platform/sdk/IEventCollector.h"

#include <string_view>

namespace Sdk {

class EventDelivery {
protected:
    // `collector` may be null; it must outlive this object.
    explicit EventDelivery(IEventCollector* collector) : m_collector(collector) {}
    ~EventDelivery() = default;

    // False when there is no collector: the event goes nowhere.
    bool Deliver(std::string_view name, const EventParameters& parameters) const;
    // The trace's "sdk_start": `sdk`, whether it delivers anywhere, and `fields` (never a key).
    void TraceStart(std::string_view sdk, Engine::Trace::Json fields) const;

private:
    IEventCollector* m_collector;
};

}  // namespace Sdk
