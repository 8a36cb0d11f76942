/*
 * Lets callers play sounds and music by name, and mute either group apart from the other, without
 * knowing the implementation.
 */
#pragma once

#include <string_view>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    virtual bool CanPlay() const = 0;
    virtual void SetCanPlay(bool canPlay) = 0;
    // Default arguments follow the static type, so calls through this interface use these values.
    virtual void PlaySound(std::string_view soundName, float pitch = 1.0f, float cooldown = 0.0f) = 0;
    virtual void PlayMusic(std::string_view musicName) = 0;
    virtual void MuteSounds() = 0;
    virtual void MuteMusic() = 0;
    virtual void UnMuteSounds() = 0;
    virtual void UnMuteMusic() = 0;
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
