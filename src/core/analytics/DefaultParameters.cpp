#include "core/analytics/DefaultParameters.h"

namespace Zarvo::Core::Analytics {

std::optional<Parameters> CollectDefaultParameters(const std::vector<ParametersFillerFn>& fillers) {
    std::optional<Parameters> defaults = Parameters{};
    // By index: a filler may append another filler.
    for (std::size_t i = 0; i < fillers.size(); ++i) {
        if (fillers[i]) defaults = fillers[i](std::move(defaults));
    }
    return defaults;
}

}  // namespace Zarvo::Core::Analytics
