#include "meta/game_core/GameCoreConfig.h"

#include "meta/game_core/LevelsConfig.h"
#include "meta/game_core/LevelsConfigAddressable.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {
namespace {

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
    if (auto* levels = m_levelsConfig.Get(); levels != nullptr && container) container->QueueForInject(*levels);
}

LevelsConfig* GameCoreConfig::LevelsConfig() const { return m_levelsConfig.Get(); }

LevelsConfigAddressable* GameCoreConfig::LevelsConfigAddressable() const { return m_levelsConfigAddressable.Get(); }

}  // namespace Zarvo::Meta::GameCore
