/*
 * Takes the cyclic pick and swaps it for the first list entry with the same id.
 */
#include "meta/game_core/RepeatQueueLevelsConfig.h"

#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered = Reflect::Register<RepeatQueueLevelsConfig>("RepeatQueueLevelsConfig").Base<RepeatLevelsConfig>();

}  // namespace

const RepeatLevelsConfig::LevelConfig* RepeatQueueLevelsConfig::GetRepeatLevel(
    int level, const std::vector<LevelConfig>& levels) const {
    const LevelConfig* turn = CyclicRepeatLevel(level, levels);
    if (turn == nullptr) return nullptr;
    // Found at the latest at the turn's own entry.
    return &*std::find_if(levels.begin(), levels.end(),
                          [turn](const LevelConfig& entry) { return entry.LevelId == turn->LevelId; });
}

}  // namespace Zarvo::Meta::GameCore
