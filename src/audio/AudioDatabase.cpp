/*
 * Registers the audio configuration types with reflection and finds an entry by searching the list
 * from the front.
 */
#include "audio/AudioDatabase.h"

#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {
namespace {

// The && chain runs the registrations left to right, so each class follows the types its fields
// use.
const bool registered =
    Reflect::Register<AssetReferenceAudioClip>("AssetReferenceAudioClip").Base<Assets::AssetReference>() &&
    Reflect::Register<AudioConfig>("AudioConfig")
        .Field("audioClipName", &AudioConfig::audioClipName)
        .Field("audioClip", &AudioConfig::audioClip)
        .Field("volume", &AudioConfig::volume) &&
    Reflect::Register<AudioDatabase>("AudioDatabase").Base<Engine::ScriptableObject>().Field("audioClips", &AudioDatabase::audioClips);

}  // namespace

const AudioConfig* AudioDatabase::GetSoundByName(std::string_view soundName) const {
    // The match is exact, and the first of two equal names wins. The result points into the
    // vector, so changing audioClips can invalidate it.
    auto it = std::find_if(audioClips.begin(), audioClips.end(), [&](const AudioConfig& c) { return c.audioClipName == soundName; });
    return it == audioClips.end() ? nullptr : &*it;
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
