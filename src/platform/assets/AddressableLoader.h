#pragma once
// Loads catalogue assets by GUID, address or label, in the background. One per runtime.
// Main thread only (the background thread is internal).
//
//   std::vector<std::string> problems;
//   Assets::AddressableLoader loader(assetsDir, Assets::Catalog::Read(assetsDir, problems));
//   auto config = loader.LoadAssetAsync<LoaderConfigs>("LoaderConfigs");
//   auto level = loader.InstantiateAsync("Level1", boardRoot);
//   level.Completed([](const auto& h) { ... h.Result() is the instance ... });
//
// Threading. One background thread reads each file and decodes it (AssetDecoder::Decode);
// the main thread builds the object (AssetDecoder::Build) and completes handles, at the
// AfterInput step (3) of a frame later than the request: never inside the requesting call,
// even when the asset is already loaded. Operations complete in request order among those
// ready in the same step. With a fixed frame delta (a repeatable headless run) that step waits
// for the reads asked for before it, so a load completes in the frame after its request.
//
// Lifetime. An asset stays loaded while anything holds it: a succeeded, unreleased handle; an
// instance made from it (until the instance is freed or released); an asset or a loaded scene
// whose content refers to it by GUID (a scene that sends an object to the scene kept across
// loads holds its assets as long as that scene). By default the last release frees it at once
// and a later load reads the file again. SetCacheBytes keeps released assets, up to a number
// of bytes, for later loads to take back unread (AssetStore.h says how they are counted and
// which go first). The loader owns every asset; destroying it frees them (handles then read
// empty). Loads still running when the loader is destroyed, or when its runtime ends first,
// read Failed with an error saying so, and their Completed callbacks are dropped uncalled: no
// callback runs during teardown. The background thread finishes the file it is on and is
// joined; queued reads are dropped. Requests made after the runtime ended fail at once.
//
// Scenes. While it lives the loader is its runtime's scene source, so SceneManager loads
// also resolve GUIDs through the catalogue: a scene name is looked up as the address of a
// catalogue scene, else as scenes/<name>.json. When the loader is destroyed the runtime gets a
// plain ContentLoader::SceneSourceFor(assetsDir) back.
//
// GUID references inside content (Engine::AssetResolver) load the referenced asset at once
// on the main thread while the referring file is built; a reference cycle is an error.

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/assets/Catalog.h"
#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/scene/Scene.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Assets {

namespace Detail {

// What a request accepts, checked when its assets are built.
struct TypeCheck {
    const std::type_info* type = nullptr;
    bool (*accepts)(Engine::Object*) = nullptr;
};

template <class T>
TypeCheck CheckFor() {
    return {&typeid(T), [](Engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
}

}  // namespace Detail

class AddressableLoader final : public Engine::AssetResolver {
public:
    // Needs a current runtime: completions are delivered in its frames.
    AddressableLoader(std::filesystem::path assetsDir, Catalog catalog);
    ~AddressableLoader() override;
    AddressableLoader(const AddressableLoader&) = delete;
    AddressableLoader& operator=(const AddressableLoader&) = delete;

    const Catalog& GetCatalog() const;
    const std::filesystem::path& AssetsDir() const;
    // This loader decodes `type` with `decoder` from now on (in place of the registered one).
    void SetDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder);
    // Released assets are kept up to `bytes` from now on; 0 (the default) frees them at once.
    void SetCacheBytes(std::size_t bytes);

    // Every asset with the label (none is not an error), catalogue order.
    AsyncOperationHandle<std::vector<ResourceLocation>> LoadResourceLocationsAsync(std::string_view label);

    // `key` is a GUID or an address; an address several assets share loads the first, with a
    // warning. An asset that is not a T fails the load.
    template <class T = Engine::Object>
    AsyncOperationHandle<T> LoadAssetAsync(std::string_view key) {
        return AsyncOperationHandle<T>(StartLoad(key, Detail::CheckFor<T>()));
    }
    template <class T = Engine::Object>
    AsyncOperationHandle<T> LoadAssetAsync(const AssetReference& reference) {
        return LoadAssetAsync<T>(std::string_view(reference.m_AssetGUID));
    }

    // Every asset with the label; fails (holding nothing) when any of them fails or is not a T,
    // or when no asset has the label. `perAsset` is called for each, in catalogue order, just
    // before the Completed callbacks.
    template <class T = Engine::Object>
    AsyncOperationHandle<std::vector<T*>> LoadAssetsAsync(std::string_view label, std::function<void(T&)> perAsset = {}) {
        std::function<void(Engine::Object&)> each;
        if (perAsset) each = [perAsset = std::move(perAsset)](Engine::Object& o) { perAsset(dynamic_cast<T&>(o)); };
        return AsyncOperationHandle<std::vector<T*>>(StartLabelLoad(label, Detail::CheckFor<T>(), std::move(each)));
    }

    // Copies the template (a prefab) under `parent` (null: the active scene) with Engine::Instantiate.
    // The instance holds the template until it is freed or ReleaseInstance is called; releasing
    // the handle releases the instance. Fails when a given parent is destroyed before completion.
    AsyncOperationHandle<Engine::GameObject> InstantiateAsync(std::string_view key, Engine::Transform* parent = nullptr,
                                                              bool instantiateInWorldSpace = false);
    // Destroys an instance made by InstantiateAsync and lets go of its template. False, doing
    // nothing, for any other object.
    bool ReleaseInstance(Engine::GameObject* instance);

    // The scene's file is read in the background, then the scene is loaded on the main thread
    // through the runtime (Runtime::LoadSceneNow, named after its address). The assets its
    // content refers to are held while the scene stays loaded; unload it through SceneManager.
    AsyncOperationHandle<Engine::Scene> LoadSceneAsync(std::string_view key,
                                                       Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);

    // Engine::AssetResolver: loads the asset now if needed; it is held by the asset or scene being
    // built, or (content built by someone else's ContentLoader) until the loader is destroyed.
    Engine::Object* Resolve(std::string_view guid, std::string& error) override;
    std::string GuidOf(const Engine::Object& asset) const override;

    // Built and not freed: held, or released and kept by the cache.
    bool IsLoaded(std::string_view guid) const;
    // Files queued for or being read by the background thread.
    std::size_t PendingReads() const;

private:
    class State;

    std::shared_ptr<Detail::Operation> StartLoad(std::string_view key, const Detail::TypeCheck& check);
    std::shared_ptr<Detail::Operation> StartLabelLoad(std::string_view label, const Detail::TypeCheck& check,
                                                      std::function<void(Engine::Object&)> perAsset);

    std::shared_ptr<State> m_state;
};

}  // namespace Assets
