/*
 * Runs the preload as a chain of callbacks: LoadAssets asks for the labelled locations,
 * LoadLocations starts a load for each usable one, and a shared Run counts them down to a single
 * LoadCompleted. The loads' handles are not released here, as the assets are meant to stay loaded.
 */
#include "shell/base/AssetsProvider.h"

#include "platform/assets/TextAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/graphics/Sprite.h"

#include <cstddef>
#include <utility>

namespace Zarvo::Core::Utils::Meta::Scripts::Assets {

using ::Assets::AsyncOperationStatus;

// One preload run's loads still out, shared by their callbacks.
struct AssetsProvider::Run {
    // Counts the loads that were started, not the locations listed: five locations with two of
    // other types give 3.
    std::size_t pending = 0;
    // Set by the first failure or the last success; callbacks that arrive later see it and do
    // nothing.
    bool ended = false;
};

namespace {

void LogFailure(const std::string& why) { Engine::Debug::LogError("Preload failed: {}", why); }

}  // namespace

AssetsProvider::AssetsProvider(std::shared_ptr<::Assets::AddressableLoader> loader) : m_loader(std::move(loader)) {}

void AssetsProvider::LoadAssets() {
    auto listing = m_loader->LoadResourceLocationsAsync(PreloadLabel);
    // The weak pointer expires together with the provider, so it must be tested before anything
    // reached through `this` is touched. A strong copy would keep the flag alive and defeat the
    // test.
    listing.Completed([this, alive = std::weak_ptr<bool>(m_alive)](const auto& done) {
        if (alive.expired()) return;
        if (done.Status() == AsyncOperationStatus::Succeeded) {
            LoadLocations(done.Result());
        } else {
            LogFailure(done.Error());
        }
        // Released last, because LoadLocations reads the result by reference.
        done.Release();  // the list holds no assets
    });
}

void AssetsProvider::LoadLocations(const std::vector<::Assets::ResourceLocation>& locations) {
    std::vector<::Assets::AsyncOperationHandle<Engine::Object>> loads;
    for (const auto& location : locations) {
        if (auto load = LoadAsset(location)) loads.push_back(std::move(*load));
    }
    // With no load started, no callback would ever raise the event and listeners would wait
    // forever, so an empty run completes at once.
    if (loads.empty()) {
        m_loadCompleted.Raise();
        return;
    }
    auto run = std::make_shared<Run>();
    // The full count is set before the first callback is attached, so a load that completes early
    // cannot bring it to zero too soon. Three successes go 3, 2, 1, 0 and raise the event; if the
    // second load fails, the count stays at 2 and the third callback returns at once.
    run->pending = loads.size();
    for (const auto& load : loads) {
        load.Completed([this, run, alive = std::weak_ptr<bool>(m_alive)](const auto& done) {
            if (run->ended || alive.expired()) return;
            if (done.Status() != AsyncOperationStatus::Succeeded) {
                run->ended = true;
                LogFailure(done.Error());
                return;
            }
            if (--run->pending == 0) {
                run->ended = true;
                m_loadCompleted.Raise();
            }
        });
    }
}

std::optional<::Assets::AsyncOperationHandle<Engine::Object>> AssetsProvider::LoadAsset(
    const ::Assets::ResourceLocation& location) {
    // Exact types, in the order object template, audio clip, sprite atlas, sprite, text; the
    // engine has no sprite atlas class, so those are not preloaded.
    switch (location.type) {
        case ::Assets::AssetType::Prefab: return m_loader->LoadAssetAsync<Engine::Prefab>(location.guid);
        case ::Assets::AssetType::AudioClip: return m_loader->LoadAssetAsync<Engine::AudioClip>(location.guid);
        case ::Assets::AssetType::Sprite: return m_loader->LoadAssetAsync<Engine::Sprite>(location.guid);
        case ::Assets::AssetType::Text: return m_loader->LoadAssetAsync<::Assets::TextAsset>(location.guid);
        default: return std::nullopt;
    }
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Assets
