#pragma once
// The game core's settings, authored in the editor. A remote config like the others, though
// none of its own fields is remote. Main thread only.

#include "core/remote_configs/RemoteConfig.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/object/Object.h"

#include "platform/assets/AssetReference.h"

#include <memory>
#include <string>
#include <vector>

namespace Assets {
class Catalog;
}
namespace DI {
class Container;
}

namespace Zarvo::Meta::GameCore {

class LevelsConfig;
class LevelsConfigAddressable;

class GameCoreConfig : public Engine::ScriptableObject, public Zarvo::Core::RemoteConfigs::RemoteConfig {
public:
    // The injection method: has the container inject the level order too.
    void Init(std::shared_ptr<DI::Container> container);

    struct PlayedLevel {
        std::string id;
        Assets::AssetReference asset;
    };
    // Makes the level order exactly these levels, each one sub-level of its own asset, all
    // repeatable: what a run plays instead of the authored order (a level file given on the
    // command line). False, logged, when either level config is missing.
    bool ReplaceLevels(const std::vector<PlayedLevel>& levels);

    // Why the level order cannot be played from the 0-based level index `levelIndex`; empty
    // when it can. The list keeps LevelsConfig::CheckLevels, each sub-level id names a level of
    // the level assets that `catalog` (when given) holds as a template, and the list reaches the
    // index or has a level that repeats. The first problem only; neither config missing.
    std::string LevelOrderProblem(int levelIndex, const Assets::Catalog* catalog) const;

    // May be null. (Qualified: the accessors take the classes' names.)
    GameCore::LevelsConfig* LevelsConfig() const;
    GameCore::LevelsConfigAddressable* LevelsConfigAddressable() const;

    bool UnloadLevelBeforeResult = false;  // unload the level on entering the level-complete state
    bool LevelPreLoads = true;             // load the next level's first sub-level ahead of time
    bool ShowMenu = true;                  // show the menu panel between levels
    int Restarts = 0;                      // restarts granted per level before the lose panel

    Engine::Handle<GameCore::LevelsConfig> m_levelsConfig;
    Engine::Handle<GameCore::LevelsConfigAddressable> m_levelsConfigAddressable;
};

}  // namespace Zarvo::Meta::GameCore
