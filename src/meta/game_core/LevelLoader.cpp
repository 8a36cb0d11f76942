/*
 * Loads level assets by id and shows one at a time. An id becomes an asset reference, which is
 * placed in one of three slots (the level to show, a preload, an extended load); a finished load
 * is then shown or reported to m_levelPreLoader. A template is copied under m_levelRoot, while
 * another asset is handed to the existing m_levelObject as its configuration. Unloading keeps the
 * old asset in m_previousLevel until a later load completes, and a new level sleeps under an
 * inactive holder until the old one has been freed.
 */
#include "meta/game_core/LevelLoader.h"

#include "meta/game_core/ILevelPreLoader.h"
#include "meta/game_core/LevelConfig.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered = Reflect::Register<LevelLoader>("LevelLoader")
                            .Field("m_levelRoot", &LevelLoader::m_levelRoot)
                            .Field("m_levelObject", &LevelLoader::m_levelObject)
                            .Inject("m_container", &LevelLoader::m_container)
                            .Inject("m_assetLoader", &LevelLoader::m_assetLoader)
                            .Inject("m_levelPreLoader", &LevelLoader::m_levelPreLoader)
                            .Inject("m_levelsConfig", &LevelLoader::m_levelsConfig);

using Status = Assets::AsyncOperationStatus;

}  // namespace

// An empty GUID matches nothing, so an unused slot is never mistaken for one holding an unset
// reference.
bool LevelLoader::LevelSlot::Holds(const Assets::AssetReference& other) const {
    return !reference.m_AssetGUID.empty() && reference.m_AssetGUID == other.m_AssetGUID;
}
bool LevelLoader::LevelSlot::IsLoaded() const { return asset.Result() != nullptr; }
// A load that ended without a result is neither loading nor loaded, so the next request for that
// level starts it again.
bool LevelLoader::LevelSlot::IsLoading() const { return asset.IsValid() && !asset.IsDone(); }
void LevelLoader::LevelSlot::Clear() {
    asset.Release();
    *this = {};
}

void LevelLoader::PreLoadLevel(std::string_view levelId) {
    if (!SetLevelId(levelId, Slot::PreLoading)) return;
    // The level is already here or on its way, so this call adds no notification of its own.
    if (m_targetPreLoadingLevel.IsLoaded() || m_targetPreLoadingLevel.IsLoading()) return;
    LoadAsync(m_targetPreLoadingLevel, [this](Engine::Object&) {
        if (m_levelPreLoader) m_levelPreLoader->OnPreLoadLevelComplete();
    });
}

void LevelLoader::LoadLevel(std::string_view levelId) {
    if (SetLevelId(levelId, Slot::Loading)) LoadLevelAndShowAsync(m_targetLoadingLevel.reference);
}

// `target` is a copy on purpose: LoadLevel passes the loading slot's own reference, and Assign
// clears that slot when the GUID is empty.
void LevelLoader::LoadLevelAndShowAsync(Assets::AssetReference target) {
    Assign(m_targetLoadingLevel, target);
    // A finished load in another slot is moved over instead of loading again. An extended load
    // still in flight is not taken; only the preload is, further down.
    if (m_extendedLoadingLevel.Holds(target) && m_extendedLoadingLevel.IsLoaded()) {
        TakeOver(m_extendedLoadingLevel);
    } else if (m_targetPreLoadingLevel.Holds(target) && m_targetPreLoadingLevel.IsLoaded()) {
        TakeOver(m_targetPreLoadingLevel);
    }
    if (Engine::Object* asset = m_targetLoadingLevel.asset.Result()) {
        ShowLevel(*asset);
        return;
    }
    if (m_targetLoadingLevel.IsLoading()) return;  // an earlier call shows it when it arrives
    const auto show = [this](Engine::Object& asset) { ShowLevel(asset); };
    if (m_targetPreLoadingLevel.Holds(target) && m_targetPreLoadingLevel.IsLoading()) {
        // The preload's own notification still comes first.
        TakeOver(m_targetPreLoadingLevel);
        WhenLoaded(m_targetLoadingLevel.asset, show);
        return;
    }
    LoadAsync(m_targetLoadingLevel, show);
}

void LevelLoader::ShowLevel(Engine::Object& asset) {
    if (auto* levelTemplate = dynamic_cast<Engine::Prefab*>(&asset)) {
        if (!m_levelRoot) {
            Engine::Debug::LogError("LevelLoader on \"{}\": m_levelRoot is not set; the level \"{}\" is not shown",
                                    GetGameObject().Path(), asset.Name());
            return;
        }
        // Activated before the level is created, because the copy wakes by being moved under this
        // root.
        m_levelRoot->SetActive(true);
        if (CreateLevel(*levelTemplate) == nullptr) return;
    } else {
        if (!m_levelObject) {
            Engine::Debug::LogError("LevelLoader on \"{}\": m_levelObject is not set; the level \"{}\" is not shown",
                                    GetGameObject().Path(), asset.Name());
            return;
        }
        m_levelObject->GetGameObject().SetActive(true);
        // An asset that is no LevelConfig reaches the level object as an empty handle.
        m_levelObject->Initialize(Engine::Handle<LevelConfig>(dynamic_cast<LevelConfig*>(&asset)));
    }
    m_isLevelShowed = true;
}

void LevelLoader::UnloadLevel() {
    if (m_isLevelShowed) {
        // A live m_currentLevel means the level came from a template and is destroyed; otherwise
        // the permanent m_levelObject was used and is only switched off.
        if (LevelInfo* level = m_currentLevel.Get()) {
            level->DeInitialize();
            DestroyCurrentLevel();
            if (m_levelRoot) m_levelRoot->SetActive(false);
        } else if (m_levelObject) {
            m_levelObject->GetGameObject().SetActive(false);
            m_levelObject->DeInitialize();
        }
        m_isLevelShowed = false;
    }
    // Held until the next level has loaded, so what the two levels share is read once.
    m_previousLevel.Release();
    // Moving the handle out leaves the slot with nothing to release, so Clear drops just the
    // reference and the asset stays loaded.
    m_previousLevel = std::exchange(m_targetLoadingLevel.asset, {});
    m_targetLoadingLevel.Clear();
}

void LevelLoader::GetExtendedLevelAsset(std::string_view levelId) {
    const Assets::AssetReference* reference = GetLevel(levelId);
    if (reference == nullptr) return;
    // Cleared even when it already holds this level, unlike a preload, so each request for a known
    // id starts a new load. The asset reported earlier is released here.
    m_extendedLoadingLevel.Clear();
    m_extendedLoadingLevel.reference = *reference;
    LoadAsync(m_extendedLoadingLevel, [this](Engine::Object& asset) {
        if (m_levelPreLoader) m_levelPreLoader->OnExtendedLoadLevelComplete(&asset);
    });
}

// Tells whether a slot is assigned to the level, not whether its asset has arrived; a slot whose
// load failed still counts.
bool LevelLoader::HasLevel(std::string_view levelId) const {
    const Assets::AssetReference* reference = GetLevel(levelId);
    return reference != nullptr && (m_targetLoadingLevel.Holds(*reference) || m_targetPreLoadingLevel.Holds(*reference) ||
                                    m_extendedLoadingLevel.Holds(*reference));
}

bool LevelLoader::IsLevel(std::string_view levelId) const {
    const Assets::AssetReference* reference = GetLevel(levelId);
    return reference != nullptr && m_targetLoadingLevel.Holds(*reference);
}

bool LevelLoader::SetLevelId(std::string_view levelId, Slot slot) {
    const Assets::AssetReference* reference = GetLevel(levelId);
    // An unknown id leaves the slot and its load as they were.
    if (reference == nullptr) return false;
    Assign(SlotOf(slot), *reference);
    return true;
}

LevelInfo* LevelLoader::CreateLevel(const Engine::Prefab& levelTemplate) {
    if (!m_container || !m_levelRoot) {
        Engine::Debug::LogError("LevelLoader on \"{}\": the level \"{}\" needs m_container and m_levelRoot",
                                GetGameObject().Path(), levelTemplate.Root().Name());
        return nullptr;
    }
    DestroyCurrentLevel();
    // Copied where nothing wakes, injected, then woken under the level root.
    Engine::GameObject* holder = Engine::GameObject::Create("Level holder", &m_levelRoot->GetTransform());
    // Must come before the copy is made: under an active holder the level would wake before its
    // injection.
    holder->SetActive(false);
    Engine::GameObject* level = Engine::Instantiate(levelTemplate.Root(), &holder->GetTransform());
    auto* info = level != nullptr ? level->GetComponent<LevelInfo>() : nullptr;
    if (info == nullptr) {
        Engine::Debug::LogError("LevelLoader on \"{}\": the level template \"{}\" has no LevelInfo at its root",
                                GetGameObject().Path(), levelTemplate.Root().Name());
        // The copy is a child of the holder and goes with it.
        Engine::Destroy(holder);
        return nullptr;
    }
    m_container->InjectGameObject(*level);
    m_currentLevel = info;
    m_levelHolder = holder;
    // If level A is destroyed in frame 10 and B is created in that frame, A is freed at the end of
    // frame 10 and B wakes in the AfterInput step of frame 11. If B is created in frame 12,
    // nothing is dying and it wakes at once.
    if (m_dyingLevel) {
        // The old level is freed at the end of the frame it was destroyed in.
        m_wakeHook = Engine::Runtime::Current().AddHook(Engine::FrameStep::AfterInput, [this] {
            if (!m_dyingLevel) WakeLevel();
        });
    } else {
        WakeLevel();
    }
    return info;
}

void LevelLoader::OnDestroy() {
    // The hook captures a bare `this`, so it must not outlive the loader.
    m_wakeHook.Reset();
    m_targetLoadingLevel.Clear();
    m_targetPreLoadingLevel.Clear();
    m_extendedLoadingLevel.Clear();
    m_previousLevel.Release();
}

LevelLoader::LevelSlot& LevelLoader::SlotOf(Slot slot) {
    switch (slot) {
        case Slot::PreLoading: return m_targetPreLoadingLevel;
        case Slot::Extended: return m_extendedLoadingLevel;
        case Slot::Loading: break;
    }
    return m_targetLoadingLevel;
}

const Assets::AssetReference* LevelLoader::GetLevel(std::string_view levelId) const {
    if (!m_levelsConfig) {
        Engine::Debug::LogError("LevelLoader on \"{}\": no LevelsConfigAddressable was injected; the level \"{}\" is unknown",
                                GetGameObject().Path(), levelId);
        return nullptr;
    }
    return m_levelsConfig->GetLevel(levelId);
}

void LevelLoader::Assign(LevelSlot& slot, const Assets::AssetReference& reference) {
    // Asking for the same level again keeps its load, finished or running; another level releases
    // it.
    if (slot.Holds(reference)) return;
    slot.Clear();
    slot.reference = reference;
}

// Moves only the asset handle, so the loading slot must already carry the same reference;
// LoadLevelAndShowAsync sees to that with Assign. The exchange empties `from` first, so clearing
// it cannot release the moved asset.
void LevelLoader::TakeOver(LevelSlot& from) {
    m_targetLoadingLevel.asset.Release();
    m_targetLoadingLevel.asset = std::exchange(from.asset, {});
    from.Clear();
}

void LevelLoader::LoadAsync(LevelSlot& slot, std::function<void(Engine::Object&)> onLoaded) {
    if (!m_assetLoader) {
        Engine::Debug::LogError("LevelLoader on \"{}\": no AddressableLoader was injected; the level {} is not loaded",
                                GetGameObject().Path(), slot.reference.m_AssetGUID);
        return;
    }
    slot.asset.Release();
    slot.asset = m_assetLoader->LoadAssetAsync<Engine::Object>(slot.reference);
    // The unloaded level has served the new load its shared assets.
    slot.asset.Completed([self = Engine::Handle<LevelLoader>(this)](const auto&) {
        if (self) self->m_previousLevel.Release();
    });
    WhenLoaded(slot.asset, std::move(onLoaded));
}

void LevelLoader::WhenLoaded(const Assets::AsyncOperationHandle<Engine::Object>& load,
                             std::function<void(Engine::Object&)> onLoaded) {
    // A failed load has logged its error (naming the GUID and the file) and ends here.
    load.Completed([self = Engine::Handle<LevelLoader>(this), onLoaded = std::move(onLoaded)](const auto& h) {
        // The callbacks passed in capture a bare `this`; testing `self` first keeps them from
        // running once the loader is gone.
        if (self && h.Status() == Status::Succeeded) onLoaded(*h.Result());
    });
}

void LevelLoader::WakeLevel() {
    m_wakeHook.Reset();
    LevelInfo* level = m_currentLevel.Get();
    if (level == nullptr || !m_levelRoot) return;
    // Leaving the inactive holder is what wakes the level. The holder is destroyed only
    // afterwards, or it would take the level with it.
    level->GetGameObject().SetParent(m_levelRoot.Get(), false);
    if (Engine::GameObject* holder = m_levelHolder.Get()) Engine::Destroy(holder);
    m_levelHolder.Reset();
    // A template level gets no configuration from the loader, so its LevelInfo must accept an
    // empty handle.
    level->Initialize({});
    Engine::Trace::Write("level_created", {{"template", level->GetGameObject().Name()}});
}

void LevelLoader::DestroyCurrentLevel() {
    // Cancels a pending wake, which would otherwise act on a level being destroyed.
    m_wakeHook.Reset();
    if (LevelInfo* level = m_currentLevel.Get()) {
        Engine::GameObject& object = level->GetGameObject();
        // One still asleep under its holder has no clean-up for the next level to wait for.
        if (!m_levelHolder) {
            // WakeLevel resets m_levelHolder, so an empty one means the level has been awake. When
            // a sleeping level is replaced, m_dyingLevel keeps its value and the replacement still
            // waits for the level before it.
            m_dyingLevel = &object;
            Engine::Trace::Write("level_destroyed", {{"template", object.Name()}});
        }
        Engine::Destroy(&object);
    }
    if (Engine::GameObject* holder = m_levelHolder.Get()) Engine::Destroy(holder);
    m_levelHolder.Reset();
    m_currentLevel.Reset();
}

}  // namespace Zarvo::Meta::GameCore
