#pragma once
// One entry of the audio database: the name sounds and music are asked for by, the clip, and
// its volume (a sound's, or the level a music track fades in to).

#include "platform/assets/AssetReference.h"

#include <string>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

// A catalogue reference that loads only audio clips.
struct AssetReferenceAudioClip : Assets::AssetReference {};

struct AudioConfig {
    std::string audioClipName;
    AssetReferenceAudioClip audioClip;
    float volume = 1.0f;  // 0 to 1
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
