#pragma once
// The product-analytics SDK on the desktop: its switches, its start with a collector address
// and an API key (kept, never shown), and events handed to the collector given at
// composition. Init writes the trace's "sdk_start". Main thread only.

#include "platform/sdk/EventDelivery.h"

#include <string>
#include <string_view>

namespace Sdk {

class ProductAnalytics final : public EventDelivery {
public:
    explicit ProductAnalytics(IEventCollector* collector) : EventDelivery(collector) {}

    void SetLogging(bool logging) { m_logging = logging; }
    void TrackSessionEvents(bool track) { m_trackSessionEvents = track; }
    void Init(std::string collectorAddress, std::string apiKey);

    // False when the event went nowhere.
    bool LogEvent(std::string_view name, const EventParameters& parameters) { return Deliver(name, parameters); }

private:
    std::string m_apiKey;
    bool m_logging = false;
    bool m_trackSessionEvents = false;
};

}  // namespace Sdk
