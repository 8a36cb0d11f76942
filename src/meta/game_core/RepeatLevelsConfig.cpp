/*
 * Filters the repeatable levels and picks among them by turn, for the repeat configs and for the
 * built-in cycle of LevelsConfig.
 */
#include "meta/game_core/RepeatLevelsConfig.h"

#include "platform/reflect/TypeRegistry.h"

#include <cstdint>

namespace Zarvo::Meta::GameCore {
namespace {

using Zarvo::Core::RemoteConfigs::RemoteConfig;

const bool registered =
    Reflect::Register<RepeatLevelsConfig>("RepeatLevelsConfig").Base<Engine::ScriptableObject>().Base<RemoteConfig>();

}  // namespace

std::vector<const RepeatLevelsConfig::LevelConfig*> RepeatLevelsConfig::RepeatableLevels(
    const std::vector<LevelConfig>& levels) {
    // Holds pointers into `levels`, so the result is valid only while that list is unchanged.
    std::vector<const LevelConfig*> repeatable;
    for (const LevelConfig& level : levels) {
        if (level.RepeatLevel) repeatable.push_back(&level);
    }
    return repeatable;
}

const RepeatLevelsConfig::LevelConfig* RepeatLevelsConfig::CyclicRepeatLevel(int level,
                                                                               const std::vector<LevelConfig>& levels) {
    const std::vector<const LevelConfig*> repeatable = RepeatableLevels(levels);
    if (repeatable.empty()) return nullptr;
    const auto count = static_cast<std::int64_t>(repeatable.size());
    // With 10 levels, 3 of them repeatable, index 14 gives 4 % 3 = 1, the second repeatable level.
    // Adding `count` keeps the turn non-negative below the list's end: index 8 gives -2, then 1.
    const std::int64_t turn = ((level - static_cast<std::int64_t>(levels.size())) % count + count) % count;
    return repeatable[static_cast<std::size_t>(turn)];
}

}  // namespace Zarvo::Meta::GameCore
