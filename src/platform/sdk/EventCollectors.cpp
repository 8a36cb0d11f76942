/*
 * Opens one collector client for each configured service, all on one web client and with one
 * attribution id, and looks them up by name. With no services in the settings it leaves everything
 * empty, and Find returns null.
 */
#include "platform/sdk/EventCollectors.h"

#include "platform/data/Debug.h"
#include "platform/sdk/AttributionId.h"

namespace Sdk {

EventCollectors::EventCollectors(const CollectorSettings& settings, const std::filesystem::path& dataFolder) {
    if (settings.services.empty()) return;
    m_web = std::make_unique<Web::WebClient>();
    m_attributionId = InstallAttributionId(dataFolder);
    for (const CollectorService& service : settings.services) {
        std::string error;
        auto client = EventCollectorClient::Open(service, dataFolder, m_attributionId, *m_web, error);
        if (!client) {
            Engine::Debug::LogError("Collector {}: {}; its events go nowhere", service.name, error);
            continue;
        }
        // Clients stay in settings order, so Find gives the first if a name appears twice.
        m_clients.push_back(std::move(client));
    }
}

EventCollectorClient* EventCollectors::Find(std::string_view service) const {
    for (const auto& client : m_clients) {
        if (client->Service() == service) return client.get();
    }
    return nullptr;
}

}  // namespace Sdk
