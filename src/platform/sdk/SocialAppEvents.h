#pragma once
// The social SDK's app events on the desktop: initialisation, the app's activation and app
// events, handed to the collector given at composition. Init writes the trace's "sdk_start".
// Main thread only.

#include "platform/sdk/EventDelivery.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Sdk {

class SocialAppEvents final : public EventDelivery {
public:
    explicit SocialAppEvents(IEventCollector* collector) : EventDelivery(collector) {}

    bool IsInitialized() const { return m_initialized; }
    // Nothing to wait for on the desktop: `onInitComplete` runs inside the call.
    void Init(const std::function<void()>& onInitComplete);
    void ActivateApp() { ++m_activations; }
    // How often the app was marked activated (each return to the foreground marks it again).
    int Activations() const { return m_activations; }

    // `valueToSum`, when given, travels as the parameter "_valueToSum". False when the event
    // went nowhere.
    bool LogAppEvent(std::string_view name, std::optional<double> valueToSum, const EventParameters& parameters);

private:
    bool m_initialized = false;
    int m_activations = 0;
};

}  // namespace Sdk
