#pragma once
// The analytics service as the level scene sees it. Main thread only.

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zarvo::Core::Analytics {

// Sets its own keys (overwriting ones present) on the map it is given, creating the map
// when given none, and returns it.
using ParametersFillerFn = std::function<std::optional<Parameters>(std::optional<Parameters>)>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // Owned by the service; anybody may append. Default parameters are a new empty map passed
    // through every filler in list order.
    virtual std::vector<ParametersFillerFn>& ParametersFiller() = 0;

    // `parameters` may be absent; with trackDefaultParams the default parameters are added.
    virtual void CustomEvent(const std::string& eventName, std::optional<Parameters> parameters,
                             AnalyticsType analyticsType, bool trackDefaultParams) = 0;
    virtual void CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams) = 0;
};

}  // namespace Zarvo::Core::Analytics
