#pragma once
// The player's sound switch: the sounds and the music muted together, remembered in the
// preference store under "IsSoundActive" (1 on, the default; anything else off). The start
// screen and the pause panel flip the same switch. Main thread only.

#include <string_view>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class IAudioManager;

class SoundSwitch {
public:
    SoundSwitch() = delete;

    static constexpr std::string_view kPreference = "IsSoundActive";

    static bool IsOn();
    // Mutes or unmutes `audio` (may be null: nothing to do) without remembering.
    static void Apply(IAudioManager* audio, bool on);
    // Remembers the switch and applies it.
    static void Set(IAudioManager* audio, bool on);
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
