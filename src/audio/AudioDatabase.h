#pragma once
// The configuration asset naming every sound and music track (content: assets/configs).

#include "audio/IAudioDatabase.h"
#include "platform/engine/scene/ScriptableObject.h"

#include <vector>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class AudioDatabase : public Engine::ScriptableObject, public IAudioDatabase {
public:
    const AudioConfig* GetSoundByName(std::string_view soundName) const override;

    std::vector<AudioConfig> audioClips;
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
