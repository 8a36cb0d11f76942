#pragma once

#include "meta/game_core/RepeatLevelsConfig.h"

#include <vector>

namespace Zarvo::Meta::GameCore {

// The cyclic turn, by id: the first entry of the list with the picked level's LevelId, so a
// level listed twice always plays as its first occurrence.
class RepeatQueueLevelsConfig : public RepeatLevelsConfig {
public:
    const LevelConfig* GetRepeatLevel(int level, const std::vector<LevelConfig>& levels) const override;
};

}  // namespace Zarvo::Meta::GameCore
