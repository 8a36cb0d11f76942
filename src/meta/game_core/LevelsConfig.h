#pragma once
// The level order: the authored list of levels, each a list of sub-level ids, and past its
// end an endless repetition of the levels marked repeatable. The repetition is cyclic in list
// order unless m_repeatLevelsConfig picks it. The list is the remote JSON field
// "levels_config_list", so it can be replaced before the game reads it. Main thread only.

#include "core/remote_configs/RemoteConfig.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/object/Object.h"
#include "platform/reflect/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    // The same without the log; `why`, when given, says why there is none.
    bool TryGetLevelConfig(const LevelConfig*& config, int index, std::string* why = nullptr) const;
    // The built-in cyclic repetition: the repeatable levels in list order, from the list's end.
    const LevelConfig* GetRepeatLevel(int level) const;
    // Logs Levels as JSON.
    void ToJson() const;

    // Why a sub-level id names no level the game can show; empty when it names one.
    using SubLevelCheck = std::function<std::string(std::string_view id)>;
    // The rules a level list keeps, authored or remote: at least one level, at least one
    // sub-level each, sub-level ids that are no paths, and each id as `subLevel` (when given)
    // accepts it. A problem per broken rule, its field inside the list ("[2].sublevel_ids").
    static void CheckLevels(const std::vector<LevelConfig>& levels, Reflect::ContentProblems& problems,
                            const SubLevelCheck& subLevel = {});

    Engine::Handle<RepeatLevelsConfig> m_repeatLevelsConfig;  // optional
    std::vector<LevelConfig> Levels;
};

}  // namespace Zarvo::Meta::GameCore
