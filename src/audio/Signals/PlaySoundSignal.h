#pragma once
// Asks the audio manager for a sound through the signal bus: PlaySound(SoundName, Pitch, Cooldown).

#include <string>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Signals {

struct PlaySoundSignal {
    std::string SoundName;
    float Pitch = 1.0f;
    float Cooldown = 0.0f;  // seconds
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Signals
