#pragma once
// Turns a sub-level id into its asset (LevelsConfigAddressable), loads it ahead of time or on
// demand, shows it and unloads it. A component of the game scene; it owns the shown level.
// Main thread only.
//
// [SECTION] Slots. Each slot holds a level's asset reference and the load made for it, which
// holds the asset once it has succeeded ("loaded"):
//   loading   the level being shown (LoadLevel; SetLevelId then LoadLevelAndShowAsync)
//   preload   the level loaded ahead (PreLoadLevel), reported by OnPreLoadLevelComplete
//   extended  the level loaded for listeners (GetExtendedLevelAsset), reported with the asset
// An asset stays loaded while a slot holds it: a slot that takes another reference releases
// the old one. UnloadLevel lets go of the loading slot's asset once the next load has
// completed (or the loader is destroyed), so consecutive levels read what they share once. LoadLevelAndShowAsync takes over
// the target from the extended or the preload slot (that slot is emptied): a loaded asset, or
// the preload still running.
//
// [SECTION] Showing. An object template is copied under an inactive holder below m_levelRoot,
// every component of the copy is injected, and only then does the copy move under m_levelRoot,
// where it wakes and is initialised. When the previous level was destroyed in this frame the
// move waits for the AfterInput step of the next frame, so the old level's clean-up (its
// OnDestroy: pictures restored) runs before the new level wakes. Any other asset is handed to
// m_levelObject, a LevelConfig as its config.
//
// [SECTION] Failure. An id the addressable config does not know, or a load that fails, is
// logged and ends the operation: no callback, no notification, nothing shown. The slot keeps
// the reference, so asking again loads again.
//
// Loads complete at the AfterInput step of a later frame, never inside the call.
// Trace: "level_created" (template), "level_destroyed" (template).

#include "meta/game_core/LevelInfo.h"
#include "meta/game_core/LevelsConfigAddressable.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/object/Object.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Assets {
class AddressableLoader;
}
namespace DI {
class Container;
}
namespace Engine {
class Prefab;
}

class ILevelPreLoader;

namespace Zarvo::Meta::GameCore {

class LevelLoader : public Engine::Component {
public:
    enum class Slot { Loading, PreLoading, Extended };

    // Starts loading the level ahead into the preload slot; OnPreLoadLevelComplete when it is
    // loaded. Nothing, and no notification, when the slot has it loaded or loading already.
    void PreLoadLevel(std::string_view levelId);
    // The loading slot takes the level, then LoadLevelAndShowAsync.
    void LoadLevel(std::string_view levelId);
    // Shows `target` (the loading slot takes it when it holds another): at once when loaded or
    // taken over loaded, else once its load (or the preload it takes over) has finished.
    void LoadLevelAndShowAsync(Assets::AssetReference target);
    void ShowLevel(Engine::Object& asset);
    // Takes the shown level down (DeInitialize, then destroyed or deactivated) and releases the
    // loading slot.
    void UnloadLevel();
    // Loads the level into the extended slot, releasing what it held (the same level
    // included), and raises OnExtendedLoadLevelComplete with the asset once loaded.
    void GetExtendedLevelAsset(std::string_view levelId);

    // Any slot holds the level / the loading slot does.
    bool HasLevel(std::string_view levelId) const;
    bool IsLevel(std::string_view levelId) const;
    // The slot takes the level's reference; one it held before is released. False (logged)
    // for an unknown id, the slot left as it was.
    bool SetLevelId(std::string_view levelId, Slot slot);
    // Destroys the level created before, then copies `levelTemplate` as Showing says. Its root
    // LevelInfo; null (logged, nothing kept) when the copy has none or nothing can be made.
    LevelInfo* CreateLevel(const Engine::Prefab& levelTemplate);

    bool IsLevelShowed() const { return m_isLevelShowed; }
    // The created level's root; still asleep until its move under m_levelRoot.
    LevelInfo* CurrentLevel() const { return m_currentLevel.Get(); }
    const Assets::AssetReference& TargetLoadingLevel() const { return m_targetLoadingLevel.reference; }

    void OnDestroy() override;

    // From the container.
    std::shared_ptr<DI::Container> m_container;
    std::shared_ptr<Assets::AddressableLoader> m_assetLoader;
    std::shared_ptr<ILevelPreLoader> m_levelPreLoader;
    Engine::Handle<LevelsConfigAddressable> m_levelsConfig;
    // Authored in the scene.
    Engine::Handle<Engine::GameObject> m_levelRoot;  // parent of created levels
    Engine::Handle<LevelInfo> m_levelObject;         // the level placed in the scene, for config levels

private:
    struct LevelSlot {
        Assets::AssetReference reference;  // empty GUID: no level
        Assets::AsyncOperationHandle<Engine::Object> asset;

        bool Holds(const Assets::AssetReference& other) const;
        bool IsLoaded() const;
        bool IsLoading() const;
        void Clear();
    };

    LevelSlot& SlotOf(Slot slot);
    const Assets::AssetReference* GetLevel(std::string_view levelId) const;
    static void Assign(LevelSlot& slot, const Assets::AssetReference& reference);
    // The loading slot takes `from`'s load over; `from` is emptied.
    void TakeOver(LevelSlot& from);
    // Starts the slot's load; `onLoaded` runs once it has succeeded.
    void LoadAsync(LevelSlot& slot, std::function<void(Engine::Object&)> onLoaded);
    // `onLoaded` after the ones already added, when the load succeeds and this loader lives.
    void WhenLoaded(const Assets::AsyncOperationHandle<Engine::Object>& load, std::function<void(Engine::Object&)> onLoaded);
    void WakeLevel();
    void DestroyCurrentLevel();

    LevelSlot m_targetLoadingLevel;
    LevelSlot m_targetPreLoadingLevel;
    LevelSlot m_extendedLoadingLevel;

    bool m_isLevelShowed = false;
    Engine::Handle<LevelInfo> m_currentLevel;
    Engine::Handle<Engine::GameObject> m_levelHolder;  // the new copy's holder until it wakes
    Engine::Handle<Engine::GameObject> m_dyingLevel;   // destroyed, gone at the end of its frame
    Assets::AsyncOperationHandle<Engine::Object> m_previousLevel;  // unloaded, held until the next load
    Engine::FrameHook m_wakeHook;
};

}  // namespace Zarvo::Meta::GameCore
