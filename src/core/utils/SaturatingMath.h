#pragma once
// Integer arithmetic on stored counts that stops at the ends of the 32-bit range instead of
// overflowing: a count kept in the preference store never wraps to a negative value.

#include <cstdint>
#include <limits>

namespace Zarvo::Core::Utils {

// `value` held to the int range.
inline int Saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int SaturatingAdd(int a, int b) { return Saturate(static_cast<std::int64_t>(a) + b); }

inline int SaturatingMultiply(int a, int b) { return Saturate(static_cast<std::int64_t>(a) * b); }

}  // namespace Zarvo::Core::Utils
