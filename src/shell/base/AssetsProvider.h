#pragma once
// Loads addressable assets for modules and panels: by GUID, by address, and the preload run,
// which loads every asset labelled "Preload" and keeps it loaded for the rest of the run.
// One per container (bound single); it needs the run's AddressableLoader bound. Main thread only.
//
// Preload run (LoadAssets): the "Preload" locations are listed, each one whose catalogue type
// is one of the preloadable types is loaded as that type, and when every load has finished
// LoadCompleted is raised. A failed listing or load ends the run with "Preload failed: <why>"
// logged and no LoadCompleted; the loads already started go on. A provider destroyed during a
// run raises nothing.

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/di/Container.h"
#include "platform/rx/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo::Core::Utils::Meta::Scripts::Assets {

class AssetsProvider {
public:
    static constexpr std::string_view PreloadLabel = "Preload";

    using InjectConstructor = DI::Args<::Assets::AddressableLoader>;
    explicit AssetsProvider(std::shared_ptr<::Assets::AddressableLoader> loader);

    // Raised when a preload run has finished.
    Rx::EventSource<>& LoadCompleted() { return m_loadCompleted; }

    // Start a preload run and return at once.
    void LoadAssets();
    void PreloadAssets() { LoadAssets(); }
    // Starts loading the asset at `location` as its preloadable type; nothing for other types.
    std::optional<::Assets::AsyncOperationHandle<Engine::Object>> LoadAsset(const ::Assets::ResourceLocation& location);

    // The caller owns the handle (and releases it).
    template <class T>
    ::Assets::AsyncOperationHandle<T> LoadByGuid(std::string assetGuid) {
        return m_loader->LoadAssetAsync<T>(::Assets::AssetReference{std::move(assetGuid)});
    }
    template <class T>
    ::Assets::AsyncOperationHandle<T> LoadByName(std::string_view assetName) {
        return m_loader->LoadAssetAsync<T>(assetName);
    }

private:
    struct Run;

    void LoadLocations(const std::vector<::Assets::ResourceLocation>& locations);

    std::shared_ptr<::Assets::AddressableLoader> m_loader;
    Rx::Event<> m_loadCompleted;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // read by load callbacks
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Assets
