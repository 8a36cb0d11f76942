#pragma once
// Short number texts for counters: "1.50K", "1.23M". Two decimals with a point.

#include <cstdint>
#include <string>

namespace Zarvo::Core::Utils {

class StringUtils {
public:
    static constexpr float C_THOUSAND = 1000.0f;
    static constexpr float C_MILLION = 1000000.0f;

    // Millions as "{0:0.00}M", thousands as "{0:0.00}K", anything smaller (and every negative
    // number) as its plain decimal text. Measured in single precision, so one less than a
    // million is "1000.00K".
    static std::string ToFormatedValue(std::int64_t value);
    static std::string ToFormatedValue(int value) { return ToFormatedValue(static_cast<std::int64_t>(value)); }
    // The fraction is dropped (toward zero) first.
    static std::string ToFormatedValue(double value) { return ToFormatedValue(static_cast<std::int64_t>(value)); }
};

}  // namespace Zarvo::Core::Utils
