/*
 * Holds the run's shared analytics service and fans each event out to the registered senders. Both
 * CustomEvent overloads end in the one taking an AnalyticsEvent, which first fills in default
 * parameters, then offers the event to each live sender, then writes one trace entry. Senders are
 * held by handle, not owned, so the loop checks each before use.
 */
#include "core/analytics/ZarvoAdsAnalytics.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/DefaultParameters.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Runtime.h"

#include <algorithm>
#include <utility>

using namespace Zarvo::Core::Analytics;

std::shared_ptr<ZarvoAdsAnalytics> ZarvoAdsAnalytics::s_instance;
// Initialising this constant is what registers the reset; its value is not read here.
const bool ZarvoAdsAnalytics::s_resetRegistered = Engine::Runtime::AddRunReset(&ZarvoAdsAnalytics::ResetForRun);

const std::shared_ptr<ZarvoAdsAnalytics>& ZarvoAdsAnalytics::Instance() {
    if (!s_instance) s_instance = std::make_shared<ZarvoAdsAnalytics>();
    return s_instance;
}

// The last run's container may still hold its instance; this run's callers get a new one.
void ZarvoAdsAnalytics::ResetForRun() { s_instance.reset(); }

void ZarvoAdsAnalytics::CustomEvent(const std::string& customEvent, std::optional<Parameters> customEventParams,
                                    AnalyticsType analyticsType, bool trackDefaultParams) {
    AnalyticsEvent event(customEvent);
    if (customEventParams) {
        for (const auto& [name, value] : *customEventParams) event.AddParameter(name, value);
    }
    CustomEvent(std::move(event), analyticsType, trackDefaultParams);
}

void ZarvoAdsAnalytics::CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType,
                                    bool trackDefaultParams) {
    if (trackDefaultParams) {
        // When a filler drops the map and no later one creates it again, the result is absent and
        // the event goes out with the caller's parameters alone.
        if (std::optional<Parameters> defaults = CollectDefaultParameters(m_fillers)) {
            // Add refuses a name already there: the caller's value, or the last send's, stays.
            for (const auto& [name, value] : *defaults) analyticsEvent.GetParameters().Add(name, value);
        }
    }
    const bool tracing = Engine::Trace::IsActive();
    Engine::Trace::Json reached = Engine::Trace::Json::array();
    // Over a copy: a sender may register or unregister one while it sends.
    const std::vector<Engine::Handle<AnalyticsManager>> managers = m_managers;
    for (const auto& handle : managers) {
        AnalyticsManager* manager = handle.Get();
        // Checked at each step, not once up front, because an earlier sender in this loop may have
        // destroyed a later one.
        if (manager == nullptr || manager->IsDestroying()) continue;
        const std::optional<bool> delivered = manager->CustomEvent(analyticsEvent, analyticsType);
        // An empty result leaves the sender out of the trace list, while a false one is listed
        // with delivered as false: the service was reached but did not hand the event on.
        if (delivered && tracing) {
            reached.push_back({{"service", std::string(AnalyticsTypeName(manager->AnalyticsType()))},
                               {"delivered", *delivered}});
        }
    }
    if (tracing) Engine::Trace::Write("analytics_delivery", {{"name", analyticsEvent.Name()}, {"services", std::move(reached)}});
}

void ZarvoAdsAnalytics::RegisterAnalyticsManager(AnalyticsManager& manager) { m_managers.emplace_back(&manager); }

void ZarvoAdsAnalytics::UnregisterAnalyticsManager(AnalyticsManager& manager) {
    // A handle whose sender is gone reads null and so cannot match; an unknown manager leaves the
    // list unchanged.
    auto it = std::find_if(m_managers.begin(), m_managers.end(),
                           [&manager](const Engine::Handle<AnalyticsManager>& h) { return h.Get() == &manager; });
    if (it != m_managers.end()) m_managers.erase(it);
}
