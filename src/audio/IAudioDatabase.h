#pragma once

#include "audio/AudioConfig.h"

#include <string_view>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class IAudioDatabase {
public:
    virtual ~IAudioDatabase() = default;
    // The first entry named exactly `soundName`; null when there is none.
    virtual const AudioConfig* GetSoundByName(std::string_view soundName) const = 0;
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
