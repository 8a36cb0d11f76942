#pragma once
// Wraps whatever analytics service is bound: adds the default parameter "secs_in_game"
// (whole seconds of real time since start) and forwards every event unchanged. Each event is
// written to the trace here, at the contract, with the name of the service behind it, so a
// run's analytics stay visible whichever service is bound. Main thread only.

#include "core/analytics/IAnalytics.h"

#include <memory>
#include <optional>
#include <vector>

namespace Zarvo::Meta::Modules::Analytics {

class ZarvoAnalyticsProxy final : public Zarvo::Core::Analytics::IAnalytics {
public:
    using AnalyticsEvent = Zarvo::Core::Analytics::AnalyticsEvent;
    using AnalyticsType = Zarvo::Core::Analytics::AnalyticsType;
    using Parameters = Zarvo::Core::Analytics::Parameters;

    explicit ZarvoAnalyticsProxy(std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> analytics);

    const std::shared_ptr<Zarvo::Core::Analytics::IAnalytics>& Analytics() const { return m_analytics; }

    std::vector<Zarvo::Core::Analytics::ParametersFillerFn>& ParametersFiller() override {
        return m_analytics->ParametersFiller();
    }
    void CustomEvent(const std::string& eventName, std::optional<Parameters> parameters, AnalyticsType analyticsType,
                     bool trackDefaultParams) override;
    void CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams) override;

    // The filler this proxy contributes.
    static std::optional<Parameters> SetDefaultParameters(std::optional<Parameters> customEventParams);

private:
    void Trace(const std::string& name, const Parameters* parameters, AnalyticsType analyticsType,
               bool trackDefaultParams);

    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> m_analytics;
};

}  // namespace Zarvo::Meta::Modules::Analytics
