/*
 * Moves the player's progress on as soon as a won level is entered, then asks the animator for the
 * menu without waiting for input. The later steps of entering rely on the index having been
 * advanced already, and a restart takes that advance back.
 */
#include "meta/game_core/states/LevelCompleteState.h"

#include "core/utils/SaturatingMath.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/GameState.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace {

const bool registered = Reflect::Register<LevelCompleteState>("LevelCompleteState")
                            .Base<BaseGameState>()
                            .Inject("m_user", &LevelCompleteState::m_user)
                            .Inject("m_levelLoader", &LevelCompleteState::m_levelLoader);

}  // namespace

// Clamps before and after the step: a stored -5 with step 1 counts as 0 and gives 1, and 0 with
// step -1 stays 0.
void LevelCompleteState::AddToLevelIndex(int step) {
    auto& index = m_user->Data().CurrentLevelIndex;
    // Saturating and never below 0, whatever an edited store held.
    index.SetValue(std::max(0, Zarvo::Core::Utils::SaturatingAdd(std::max(0, index.Value()), step)));
    m_user->Save();
}

void LevelCompleteState::OnEnter() {
    BaseGameState::OnEnter();
    AddToLevelIndex(1);
    m_gameState->OnLevelEnd(true);
    Zarvo::Meta::GameCore::LevelLoader* loader = m_levelLoader.Get();
    if (loader != nullptr && m_gameConfig) {
        if (m_gameConfig->LevelPreLoads) {
            // The index was advanced above, so this is the first sub-level of the next level, not
            // of the one just won.
            if (const std::string* next = FirstSubLevelAt(m_user->Data().CurrentLevelIndex.Value())) {
                loader->PreLoadLevel(*next);
            }
        }
        if (loader->IsLevelShowed() && m_gameConfig->UnloadLevelBeforeResult) loader->UnloadLevel();
    }
    OnReturnToMenu();
}

void LevelCompleteState::OnReturnToMenu() { SetTrigger(GameState::ToMenu); }

void LevelCompleteState::OnStateComplete() { SetTrigger(GameState::OnNext); }

// Entering took the index from, say, 4 to 5; the step back makes it 4 again, so the level just won
// is the one that plays.
void LevelCompleteState::OnLevelRestart() {
    AddToLevelIndex(-1);
    SetTrigger(GameState::OnNext);
}
