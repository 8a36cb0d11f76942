#pragma once
// The app-metrics SDK on the desktop: events reported to the collector given at composition.
// Main thread only.

#include "platform/sdk/EventDelivery.h"

#include <string_view>

namespace Sdk {

class AppMetrics final : public EventDelivery {
public:
    explicit AppMetrics(IEventCollector* collector) : EventDelivery(collector) {}

    // False when the event went nowhere.
    bool ReportEvent(std::string_view name, const EventParameters& parameters) { return Deliver(name, parameters); }
};

}  // namespace Sdk
