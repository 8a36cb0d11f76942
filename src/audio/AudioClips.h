#pragma once
// The clips the audio commands play, loaded through the asset loader once each: one handle per
// clip, kept for the run, so later plays of a clip start at once. A clip that fails to load is
// logged, answered with null, and asked for again by the next request. Main thread only.

#include "audio/AudioConfig.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/di/Container.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class AudioClips {
public:
    using InjectConstructor = DI::Args<Assets::AddressableLoader>;
    explicit AudioClips(std::shared_ptr<Assets::AddressableLoader> loader);

    // `done` gets the clip, or null when it did not load; at once when it is loaded already.
    void Load(const AssetReferenceAudioClip& clip, std::function<void(Engine::AudioClip*)> done);

private:
    std::shared_ptr<Assets::AddressableLoader> m_loader;
    using Handles = std::map<std::string, Assets::AsyncOperationHandle<Engine::AudioClip>>;
    // Shared with the loads' callbacks, which may outlive this.
    std::shared_ptr<Handles> m_handles = std::make_shared<Handles>();
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
