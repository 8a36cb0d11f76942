/*
 * Prepares the user's data and the animator's counters for a new attempt at the current level,
 * then moves on within the same OnEnter. The user is saved before the level's config is looked up,
 * so the attempt is counted and saved even when there is no such level.
 */
#include "meta/game_core/states/LevelStartState.h"

#include "core/analytics/IAnalytics.h"
#include "core/utils/SaturatingMath.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/GameState.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<LevelStartState>("LevelStartState")
                            .Base<BaseGameState>()
                            .Inject("m_user", &LevelStartState::m_user)
                            .Inject("m_analytics", &LevelStartState::m_analytics);

}  // namespace

void LevelStartState::OnEnter() {
    BaseGameState::OnEnter();
    m_user->IncAttemptsCount();
    auto& data = m_user->Data();
    // The index counts from 0 and the number from 1, so index 4 is level 5; at the largest int the
    // sum stays there instead of overflowing.
    data.CurrentLevelNumber = Zarvo::Core::Utils::SaturatingAdd(data.CurrentLevelIndex.Value(), 1);
    data.CurrentSubLevel.SetValue(0);
    m_user->Save();
    const auto* level = LevelConfigAt(data.CurrentLevelIndex.Value());
    if (Engine::Animator* animator = m_animator.Get(); animator != nullptr && level != nullptr) {
        animator->SetInteger(GameState::Parameters.SubLevels(), static_cast<int>(level->SubLevels.size()));
        animator->SetInteger(GameState::Parameters.Restarts(), m_gameConfig ? m_gameConfig->Restarts : 0);
    }
    Zarvo::Core::Analytics::Parameters parameters;
    parameters.Set("step_number", 1);
    m_analytics->CustomEvent("game_start_level", parameters, Zarvo::Core::Analytics::AnalyticsType::Default, true);
    m_gameState->OnLevelStart();
    SetTrigger(GameState::OnNext);
}
