/*
 * Looks up a clip's handle by asset GUID, starts a load only when there is none, and answers
 * through the handle's completion, so requests made during a load share it.
 */
#include "audio/AudioClips.h"

#include <utility>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

AudioClips::AudioClips(std::shared_ptr<Assets::AddressableLoader> loader) : m_loader(std::move(loader)) {}

void AudioClips::Load(const AssetReferenceAudioClip& clip, std::function<void(Engine::AudioClip*)> done) {
    auto it = m_handles->find(clip.m_AssetGUID);
    if (it == m_handles->end()) {
        if (!m_loader) {
            done(nullptr);
            return;
        }
        it = m_handles->emplace(clip.m_AssetGUID, m_loader->LoadAssetAsync<Engine::AudioClip>(clip)).first;
    }
    // Held weakly: a load that ends after this object is gone finds no map to erase from, and
    // still calls done.
    std::weak_ptr<Handles> handles = m_handles;
    it->second.Completed([handles, guid = clip.m_AssetGUID, done = std::move(done)](const auto& handle) {
        if (handle.Status() == Assets::AsyncOperationStatus::Succeeded) {
            done(handle.Result());
            return;
        }
        // The loader has said why; the next request tries again.
        if (auto kept = handles.lock()) kept->erase(guid);
        done(nullptr);
    });
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
