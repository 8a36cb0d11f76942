#pragma once
// The run's collector clients, one per service the settings name, on one web client of their
// own; the analytics facades are given theirs by service name. Main thread only, with a
// runtime and its main-thread dispatcher current; destroyed before them.
//
//   Sdk::EventCollectors collectors(Sdk::CollectorSettings::Read(dataFolder, options), dataFolder);
//   Sdk::IEventCollector* social = collectors.Find("social");  // null: deliver nothing

#include "platform/sdk/CollectorSettings.h"
#include "platform/sdk/EventCollectorClient.h"
#include "platform/web/WebClient.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

class EventCollectors {
public:
    EventCollectors() = default;  // no services
    // Every event carries the install's attribution id (made now when a service is named).
    // A client that cannot open is logged and left out.
    EventCollectors(const CollectorSettings& settings, const std::filesystem::path& dataFolder);
    EventCollectors(const EventCollectors&) = delete;
    EventCollectors& operator=(const EventCollectors&) = delete;

    // The client of `service` (one of kCollectorServices); null when the settings name none.
    EventCollectorClient* Find(std::string_view service) const;
    // The install's attribution id; empty when the settings name no service.
    const std::string& AttributionId() const { return m_attributionId; }

private:
    // Outlives the clients, which cancel their requests as they go.
    std::unique_ptr<Web::WebClient> m_web;
    std::string m_attributionId;
    std::vector<std::unique_ptr<EventCollectorClient>> m_clients;
};

}  // namespace Sdk
