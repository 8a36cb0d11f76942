#pragma once
// The default analytics service: drops every event, still collecting the fillers others add.

#include "core/analytics/IAnalytics.h"

#include <vector>

namespace Modules::Core::Scripts {

class ZarvoAnalitycsDummy final : public Zarvo::Core::Analytics::IAnalytics {
public:
    using Parameters = Zarvo::Core::Analytics::Parameters;
    using AnalyticsType = Zarvo::Core::Analytics::AnalyticsType;

    std::vector<Zarvo::Core::Analytics::ParametersFillerFn>& ParametersFiller() override { return m_fillers; }
    void CustomEvent(const std::string&, std::optional<Parameters>, AnalyticsType, bool) override {}
    void CustomEvent(Zarvo::Core::Analytics::AnalyticsEvent, AnalyticsType, bool) override {}

private:
    std::vector<Zarvo::Core::Analytics::ParametersFillerFn> m_fillers;
};

}  // namespace Modules::Core::Scripts
