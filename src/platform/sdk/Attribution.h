#pragma once
// The attribution SDK on the desktop: its start-up settings, rich events (every value a
// text) handed to the collector given at composition, and the device's attribution id from
// the source given there. Init writes the trace's "sdk_start"; the developer key is kept,
// never shown. Main thread only.

#include "platform/sdk/EventDelivery.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Sdk {

class Attribution final : public EventDelivery {
public:
    using TextParameters = std::vector<std::pair<std::string, std::string>>;

    // `attributionId` may be empty: the device then has no id (an empty text).
    Attribution(IEventCollector* collector, std::function<std::string()> attributionId)
        : EventDelivery(collector), m_attributionId(std::move(attributionId)) {}

    void SetDeveloperKey(std::string developerKey) { m_developerKey = std::move(developerKey); }
    void SetAppId(std::string appId) { m_appId = std::move(appId); }
    // `callbackObjectName` names the scene object that hears the SDK's answers.
    void Init(std::string developerKey, std::string callbackObjectName);

    // False when the event went nowhere.
    bool SendRichEvent(std::string_view name, const TextParameters& parameters);
    std::string GetAttributionId() const { return m_attributionId ? m_attributionId() : std::string(); }

private:
    std::function<std::string()> m_attributionId;
    std::string m_developerKey;
    std::string m_appId;
};

}  // namespace Sdk
