#pragma once
// Preference keys the level scene owns (integers in the preference store).

#include "audio/SoundSwitch.h"

#include <string_view>

struct PrefsKeys {
    static constexpr std::string_view CoinsCnt = "CoinsCnt";              // coins won in levels; 0 when absent
    static constexpr std::string_view IsHapticActive = "IsHapticActive";  // 1 = on (the default), anything else off
    // 1 = on (the default), anything else off
    static constexpr std::string_view IsSoundActive =
        Zarvo::Core::Utils::Meta::Scripts::Audio::SoundSwitch::kPreference;
    // The 0-based index of the highest level whose end-screen coins were credited (each credit
    // is of a level above it); stored in the same commit as "CoinsCnt", so a level quit or
    // killed on its end screen, or played again after the level index went back, is paid once.
    static constexpr std::string_view CoinsPaidLevel = "CoinsPaidLevel";
    // Where the game kept the level index before the user's record held it: read once into
    // the user when the game scene loads, then deleted (GameCoreModule).
    static constexpr std::string_view CurrentLevelIndex = "CurrentLevelIndex";
};
