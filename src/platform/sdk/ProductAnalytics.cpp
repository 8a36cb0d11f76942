/*
 * Keeps the key and traces the start. The trace shows the switches as they are at Init, so they
 * have to be set before it.
 */
#include "platform/sdk/ProductAnalytics.h"

#include <utility>

namespace Sdk {

void ProductAnalytics::Init(std::string collectorAddress, std::string apiKey) {
    m_apiKey = std::move(apiKey);
    TraceStart("product_analytics", {{"collector_address", std::move(collectorAddress)},
                                     {"has_api_key", !m_apiKey.empty()},
                                     {"logging", m_logging},
                                     {"session_events", m_trackSessionEvents}});
}

}  // namespace Sdk
