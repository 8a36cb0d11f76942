/*
 * Records that the events have started and passes each event to the base's Deliver, adding the
 * optional sum first.
 */
#include "platform/sdk/SocialAppEvents.h"

namespace Sdk {

void SocialAppEvents::Init(const std::function<void()>& onInitComplete) {
    m_initialized = true;
    TraceStart("social_app_events", Engine::Trace::Json::object());
    if (onInitComplete) onInitComplete();
}

bool SocialAppEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                  const EventParameters& parameters) {
    if (!valueToSum) return Deliver(name, parameters);
    // The caller's parameters are const, so the sum goes on the end of a copy.
    EventParameters withValue = parameters;
    withValue.emplace_back("_valueToSum", *valueToSum);
    return Deliver(name, withValue);
}

}  // namespace Sdk
