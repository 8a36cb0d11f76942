#pragma once
// STAND-IN for the analytics fan-out until it exists: no services, every event goes to the
// trace as "analytics" with "name", "parameters" (the caller's, then the default ones),
// "analyticsType" (the trace's own "type" names the event kind) and "trackDefaultParams".
// Replaced by the fan-out; keep it small. Main thread only.
//
// Default parameters follow the contract: a new empty map passed through every function of
// ParametersFiller in list order, each given the previous one's result. They are added after
// the caller's parameters; a name the caller already set keeps the caller's value (the event
// refuses the duplicate, with an error in the log).

#include "core/analytics/IAnalytics.h"

#include <vector>

namespace Zarvo::Core::Analytics {

class AnalyticsStandIn final : public IAnalytics {
public:
    std::vector<ParametersFillerFn>& ParametersFiller() override { return m_fillers; }

    void CustomEvent(const std::string& eventName, std::optional<Parameters> parameters, AnalyticsType analyticsType,
                     bool trackDefaultParams) override;
    void CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams) override;

private:
    std::vector<ParametersFillerFn> m_fillers;
};

}  // namespace Zarvo::Core::Analytics
