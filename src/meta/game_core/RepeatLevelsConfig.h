#pragma once
// How the level order repeats once its list is exhausted. `level` is the 0-based level index
// (at least the list's length); `levels` the list. Each pick is a pointer into `levels`, null
// when none of them repeats.

#include "core/remote_configs/RemoteConfig.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/engine/scene/ScriptableObject.h"

#include <vector>

namespace Zarvo::Meta::GameCore {

class RepeatLevelsConfig : public Engine::ScriptableObject, public Zarvo::Core::RemoteConfigs::RemoteConfig {
public:
    using LevelConfig = LevelsConfig::LevelConfig;

    virtual const LevelConfig* GetRepeatLevel(int level, const std::vector<LevelConfig>& levels) const = 0;

    // The levels with RepeatLevel set, in list order.
    static std::vector<const LevelConfig*> RepeatableLevels(const std::vector<LevelConfig>& levels);
    // The repeatable levels taken in turn from the list's end: the one at
    // (level - levels.size()) mod their count.
    static const LevelConfig* CyclicRepeatLevel(int level, const std::vector<LevelConfig>& levels);
};

}  // namespace Zarvo::Meta::GameCore
