/*
 * Tries millions, then thousands, on a float copy, and prints smaller values from the untouched
 * integer: 12500 gives "12.50K", 999 gives "999".
 */
#include "core/utils/StringUtils.h"

#include <fmt/format.h>

namespace Zarvo::Core::Utils {

std::string StringUtils::ToFormatedValue(std::int64_t value) {
    const float x = static_cast<float>(value);
    if (x / C_MILLION >= 1.0f) return fmt::format("{:.2f}M", x / C_MILLION);
    if (x / C_THOUSAND >= 1.0f) return fmt::format("{:.2f}K", x / C_THOUSAND);
    return std::to_string(value);
}

}  // namespace Zarvo::Core::Utils
