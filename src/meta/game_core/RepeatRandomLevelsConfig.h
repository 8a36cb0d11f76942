#pragma once

#include "meta/game_core/RepeatLevelsConfig.h"

#include <vector>

namespace Zarvo::Meta::GameCore {

// A pseudo-random repeatable level, the same for the same level index. The draw seeds the
// engine's global generator with the index and restores its state afterwards, so the game's
// other draws go on as if it had not happened.
class RepeatRandomLevelsConfig : public RepeatLevelsConfig {
public:
    const LevelConfig* GetRepeatLevel(int level, const std::vector<LevelConfig>& levels) const override;
};

}  // namespace Zarvo::Meta::GameCore
