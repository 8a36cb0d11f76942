#pragma once
// The analytics service that reaches the real ones: merges the default parameters into each
// event and hands it to every registered sender whose service the event's type selects, in
// registration order. Each event is written to the trace as "analytics_delivery" with the
// services it reached and whether each handed it on; one that reached none says so with an
// empty list. Main thread only.
//
// One instance per run: made on first use, and a new runtime starts with a fresh one (tests
// make many runtimes in one process).

#include "core/analytics/IAnalytics.h"
#include "platform/object/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnalyticsManager;

class ZarvoAdsAnalytics final : public Zarvo::Core::Analytics::IAnalytics {
public:
    using AnalyticsEvent = Zarvo::Core::Analytics::AnalyticsEvent;
    using AnalyticsType = Zarvo::Core::Analytics::AnalyticsType;
    using Parameters = Zarvo::Core::Analytics::Parameters;

    static const std::shared_ptr<ZarvoAdsAnalytics>& Instance();

    std::vector<Zarvo::Core::Analytics::ParametersFillerFn>& ParametersFiller() override { return m_fillers; }
    // The caller's map is copied into a new event, then as below.
    void CustomEvent(const std::string& customEvent, std::optional<Parameters> customEventParams,
                     AnalyticsType analyticsType, bool trackDefaultParams) override;
    // With trackDefaultParams the default parameters go into the event's own map, each only
    // under a name the caller left free: an event sent again keeps the names it already has.
    void CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams) override;

    // Appends (duplicates allowed).
    void RegisterAnalyticsManager(AnalyticsManager& manager);
    // Removes the first registration of `manager`.
    void UnregisterAnalyticsManager(AnalyticsManager& manager);

private:
    static void ResetForRun();

    static std::shared_ptr<ZarvoAdsAnalytics> s_instance;
    static const bool s_resetRegistered;
    // Handles: a sender freed without unregistering reads empty and is skipped.
    std::vector<Engine::Handle<AnalyticsManager>> m_managers;
    std::vector<Zarvo::Core::Analytics::ParametersFillerFn> m_fillers;
};
