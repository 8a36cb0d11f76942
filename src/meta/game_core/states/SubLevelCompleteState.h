#pragma once
// Between two sub-levels of one level: moves straight on to the next sub-level.

#include "meta/game_core/BaseGameState.h"

class SubLevelCompleteState final : public BaseGameState {
protected:
    void OnEnter() override;
};
