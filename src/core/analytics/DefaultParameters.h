#pragma once
// The default parameters of an event: a new empty map passed through every filler in list
// order, each given the previous one's result (absent when a filler drops the map).

#include "core/analytics/IAnalytics.h"

#include <optional>
#include <vector>

namespace Zarvo::Core::Analytics {

std::optional<Parameters> CollectDefaultParameters(const std::vector<ParametersFillerFn>& fillers);

}  // namespace Zarvo::Core::Analytics
