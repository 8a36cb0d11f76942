#pragma once
// Preference keys the level scene owns (integers in the preference store).

#include <string_view>

struct PrefsKeys {
    static constexpr std::string_view CoinsCnt = "CoinsCnt";              // coins won in levels; 0 when absent
    static constexpr std::string_view IsHapticActive = "IsHapticActive";  // 1 = on (the default), anything else off
};
