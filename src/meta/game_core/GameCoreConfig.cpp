/*
 * Registers GameCoreConfig with the reflection system, swaps in another level order for a run, and
 * checks whether an order can be played. The order (m_levelsConfig) lists levels by id and the
 * level assets (m_levelsConfigAddressable) turn an id into an asset, so replacing and checking
 * both need the two handles set and give up early when one is missing.
 */
#include "meta/game_core/GameCoreConfig.h"

#include "meta/game_core/LevelsConfig.h"
#include "meta/game_core/LevelsConfigAddressable.h"
#include "platform/assets/Catalog.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

namespace Zarvo::Meta::GameCore {
namespace {

// Evaluated during static initialisation; the bool exists so that the registration chain has
// something to initialise.
const bool registered = Reflect::Register<GameCoreConfig>("GameCoreConfig")
                            .Base<Engine::ScriptableObject>()
                            .Base<Zarvo::Core::RemoteConfigs::RemoteConfig>()
                            .Field("UnloadLevelBeforeResult", &GameCoreConfig::UnloadLevelBeforeResult)
                            .Field("LevelPreLoads", &GameCoreConfig::LevelPreLoads)
                            .Field("ShowMenu", &GameCoreConfig::ShowMenu)
                            .Field("Restarts", &GameCoreConfig::Restarts)
                            .Field("m_levelsConfig", &GameCoreConfig::m_levelsConfig)
                            .Field("m_levelsConfigAddressable", &GameCoreConfig::m_levelsConfigAddressable)
                            .InjectMethod("Init", &GameCoreConfig::Init);

}  // namespace

void GameCoreConfig::Init(std::shared_ptr<DI::Container> container) {
    // Only the level order is queued, not the level assets. An unset handle or a null container
    // makes this a no-op.
    if (auto* levels = m_levelsConfig.Get(); levels != nullptr && container) container->QueueForInject(*levels);
}

bool GameCoreConfig::ReplaceLevels(const std::vector<PlayedLevel>& levels) {
    GameCore::LevelsConfig* order = m_levelsConfig.Get();
    GameCore::LevelsConfigAddressable* assets = m_levelsConfigAddressable.Get();
    if (order == nullptr || assets == nullptr) {
        Engine::Debug::LogError("GameCoreConfig \"{}\": no level order or level assets to replace", Name());
        return false;
    }
    // The order is cleared but the level assets are only added to, so a second call leaves the
    // first call's entries behind the new ones. An empty `levels` gives an empty order and still
    // returns true.
    order->Levels.clear();
    order->m_repeatLevelsConfig.Reset();
    for (const PlayedLevel& level : levels) {
        order->Levels.push_back({level.id, true, {level.id}});
        // In front, so these ids win over authored ones of the same name.
        assets->LevelInfos.insert(assets->LevelInfos.begin(), {level.id, true});
        // Inserted at the same position as its info, which keeps the two lists aligned. Levels A
        // and B end up as B, A, then the authored entries in both, while the order itself stays A,
        // B.
        assets->Levels.insert(assets->Levels.begin(), level.asset);
    }
    return true;
}

std::string GameCoreConfig::LevelOrderProblem(int levelIndex, const Assets::Catalog* catalog) const {
    const GameCore::LevelsConfig* order = m_levelsConfig.Get();
    const GameCore::LevelsConfigAddressable* assets = m_levelsConfigAddressable.Get();
    if (order == nullptr || assets == nullptr) return "the game core has no level order or level assets";
    Reflect::ContentProblems problems;
    // The callback gives the reason an id is unusable; an empty string accepts it.
    GameCore::LevelsConfig::CheckLevels(order->Levels, problems, [&](std::string_view id) {
        std::string why;
        const Assets::AssetReference* level = assets->FindLevel(id, why);
        if (level == nullptr) return why;
        // Without a catalogue the entry stays null and the template test below is skipped, so the
        // id lookup alone decides.
        const Assets::CatalogEntry* entry = catalog != nullptr ? catalog->FindGuid(level->m_AssetGUID) : nullptr;
        if (catalog != nullptr && (entry == nullptr || entry->type != Assets::AssetType::Prefab)) {
            return fmt::format("the level \"{}\" is no level template in the catalogue", id);
        }
        return std::string();
    });
    if (!problems.empty()) {
        const Reflect::ContentProblem& first = problems.front();
        return first.field.empty() ? first.problem : first.field + ": " + first.problem;
    }
    const GameCore::LevelsConfig::LevelConfig* level = nullptr;
    std::string why;
    // Asked only after the list itself has passed. `level` is there just to receive the result;
    // what matters here is the success flag and `why`.
    if (!order->TryGetLevelConfig(level, levelIndex, &why)) {
        return fmt::format("no level for the level index {}: {}", levelIndex, why);
    }
    return {};
}

// The return type can stay unqualified because it is looked up before the class scope begins;
// inside a member's body the same name means the accessor, hence GameCore:: there.
LevelsConfig* GameCoreConfig::LevelsConfig() const { return m_levelsConfig.Get(); }

LevelsConfigAddressable* GameCoreConfig::LevelsConfigAddressable() const { return m_levelsConfigAddressable.Get(); }

}  // namespace Zarvo::Meta::GameCore
