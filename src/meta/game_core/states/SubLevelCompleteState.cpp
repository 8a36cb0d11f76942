/*
 * Fires the trigger for the next transition as soon as it is entered, after the base class's own
 * entry work.
 */
#include "meta/game_core/states/SubLevelCompleteState.h"

#include "meta/game_core/GameState.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<SubLevelCompleteState>("SubLevelCompleteState").Base<BaseGameState>();

}  // namespace

void SubLevelCompleteState::OnEnter() {
    BaseGameState::OnEnter();
    SetTrigger(GameState::OnNext);
}
