/*
 * Passes events to the collector when there is one, and traces an SDK's start.
 */
#include "platform/sdk/EventDelivery.h"

namespace Sdk {

bool EventDelivery::Deliver(std::string_view name, const EventParameters& parameters) const {
    if (m_collector == nullptr) return false;
    m_collector->Track(name, parameters);
    return true;
}

// Both entries are set last, so they replace any of the same name in `fields`.
void EventDelivery::TraceStart(std::string_view sdk, Engine::Trace::Json fields) const {
    fields["sdk"] = std::string(sdk);
    fields["delivers"] = m_collector != nullptr;
    Engine::Trace::Write("sdk_start", std::move(fields));
}

}  // namespace Sdk
