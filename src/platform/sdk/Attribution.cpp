/*
 * Traces the start-up settings and turns text-only events into the values that EventDelivery's
 * Deliver takes.
 */
#include "platform/sdk/Attribution.h"

namespace Sdk {

void Attribution::Init(std::string developerKey, std::string callbackObjectName) {
    m_developerKey = std::move(developerKey);
    // SetAppId has to come before Init, or the trace shows an empty app id.
    TraceStart("attribution", {{"app_id", m_appId},
                               {"callback_object", std::move(callbackObjectName)},
                               {"has_developer_key", !m_developerKey.empty()}});
}

bool Attribution::SendRichEvent(std::string_view name, const TextParameters& parameters) {
    EventParameters values;
    values.reserve(parameters.size());
    for (const auto& [key, text] : parameters) values.emplace_back(key, text);
    return Deliver(name, values);
}

}  // namespace Sdk
