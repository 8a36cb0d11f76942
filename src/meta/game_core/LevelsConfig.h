#pragma once
// The level order: the authored list of levels, each a list of sub-level ids, and past its
// end an endless repetition of the levels marked repeatable. The repetition is cyclic in list
// order unless m_repeatLevelsConfig picks it. The list is the remote JSON field
// "levels_config_list", so it can be replaced before the game reads it. Main thread only.

#include "core/remote_configs/RemoteConfig.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/object/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace DI {
class Container;
}

namespace Zarvo::Meta::GameCore {

class RepeatLevelsConfig;

class LevelsConfig : public Engine::ScriptableObject, public Zarvo::Core::RemoteConfigs::RemoteConfig {
public:
    // In JSON: "level_id", "repeat_level", "sublevel_ids".
    struct LevelConfig {
        std::string LevelId;
        bool RepeatLevel = true;             // takes part in the repetition past the list
        std::vector<std::string> SubLevels;  // in play order; at least one
    };

    // The injection method: has the container fill m_repeatLevelsConfig.
    void Init(std::shared_ptr<DI::Container> container);

    // The level for a 0-based level index: the list's entry, or past the list the repetition's
    // pick. Null, with an error in the log, for a negative index or when no level repeats.
    // Points into Levels (or the list the repeat config was given) until Levels is replaced.
    const LevelConfig* GetLevelConfig(int level) const;
    // The same without the log.
    bool TryGetLevelConfig(const LevelConfig*& config, int index) const;
    // The built-in cyclic repetition: the repeatable levels in list order, from the list's end.
    const LevelConfig* GetRepeatLevel(int level) const;
    // Logs Levels as JSON.
    void ToJson() const;

    Engine::Handle<RepeatLevelsConfig> m_repeatLevelsConfig;  // optional
    std::vector<LevelConfig> Levels;
};

}  // namespace Zarvo::Meta::GameCore
