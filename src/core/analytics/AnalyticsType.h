#pragma once
// Which analytics services receive an event; a set of flags.

#include <cstdint>
#include <string_view>

namespace Zarvo::Core::Analytics {

enum class AnalyticsType : std::int32_t {
    Facebook = 1,
    AppMetrica = 2,
    Firebase = 4,
    Appsflyer = 8,
    Amplitude = 16,
    UA = 12,       // Firebase + Appsflyer
    Default = 23,  // Facebook + AppMetrica + Firebase + Amplitude
    All = 31,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b) {
    return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr AnalyticsType operator&(AnalyticsType a, AnalyticsType b) {
    return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// Every flag of `flags` is set in `value`.
constexpr bool HasFlags(AnalyticsType value, AnalyticsType flags) { return (value & flags) == flags; }
// The name of a named value ("Default"); empty for another set of flags.
std::string_view AnalyticsTypeName(AnalyticsType type);

}  // namespace Zarvo::Core::Analytics
