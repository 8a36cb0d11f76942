/*
 * Finds the current sub-level from the user's two indices, gets it loaded and shown, and reports
 * its start and end to the game state. A sub-level the loader already has is shown at once;
 * otherwise the state subscribes to the preloader and shows it on completion. The result callbacks
 * then update the counters and set the trigger that leaves the state.
 */
#include "meta/game_core/states/SubLevelStartState.h"

#include "core/utils/SaturatingMath.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/GameState.h"
#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<SubLevelStartState>("SubLevelStartState")
                            .Base<BaseGameState>()
                            .Inject("m_user", &SubLevelStartState::m_user)
                            .Inject("m_levelLoader", &SubLevelStartState::m_levelLoader)
                            .Inject("m_levelPreLoader", &SubLevelStartState::m_levelPreLoader);

}  // namespace

std::string SubLevelStartState::CurrentSubLevelId() const {
    const auto& data = m_user->Data();
    const auto* level = LevelConfigAt(data.CurrentLevelIndex.Value());
    if (level == nullptr) return {};
    const int subLevel = data.CurrentSubLevel.Value();
    // Valid indices run from 0 to size - 1: with 3 sub-levels, 2 is the last and 3 is logged and
    // refused.
    if (subLevel < 0 || subLevel >= static_cast<int>(level->SubLevels.size())) {
        Engine::Debug::LogError("The level \"{}\" has no sub-level {}", level->LevelId, subLevel);
        return {};
    }
    return level->SubLevels[static_cast<std::size_t>(subLevel)];
}

void SubLevelStartState::OnEnter() {
    BaseGameState::OnEnter();
    const std::string id = CurrentSubLevelId();
    Zarvo::Meta::GameCore::LevelLoader* loader = m_levelLoader.Get();
    if (id.empty() || loader == nullptr) return;  // logged; the machine stays here
    if (loader->HasLevel(id)) {
        Load(id);
        return;
    }
    // Subscribed before the load is asked for. One completion ends the subscription, and the id is
    // read again because the user's indices may have changed during the load.
    m_preLoaded = m_levelPreLoader->OnPreLoadLevelCompleteEvent().Add([this] {
        m_preLoaded.Dispose();
        const std::string again = CurrentSubLevelId();
        if (!again.empty()) Load(again);
    });
    loader->PreLoadLevel(id);
}

void SubLevelStartState::Load(const std::string& levelId) {
    Zarvo::Meta::GameCore::LevelLoader* loader = m_levelLoader.Get();
    if (loader == nullptr) return;
    // A different level on show is unloaded first; the same one is left in place.
    if (loader->IsLevelShowed() && !loader->IsLevel(levelId)) loader->UnloadLevel();
    if (!loader->SetLevelId(levelId, Zarvo::Meta::GameCore::LevelLoader::Slot::Loading)) return;
    loader->LoadLevelAndShowAsync(loader->TargetLoadingLevel());
    m_gameState->OnSubLevelStart();
}

// The index counts up while the animator's integer counts down: from 0 and 3, one win gives 1 and
// 2. The trigger comes last so that the transitions see the new count.
void SubLevelStartState::OnLevelComplete() {
    auto& subLevel = m_user->Data().CurrentSubLevel;
    subLevel.SetValue(Zarvo::Core::Utils::SaturatingAdd(subLevel.Value(), 1));
    if (Engine::Animator* animator = m_animator.Get()) {
        const std::string_view left = GameState::Parameters.SubLevels();
        animator->SetInteger(left, animator->GetInteger(left) - 1);
    }
    m_gameState->OnSubLevelEnd();
    SetTrigger(GameState::OnLevelComplete);
}

void SubLevelStartState::OnLevelFail() {
    m_gameState->OnSubLevelEnd();
    SetTrigger(GameState::OnLevelFail);
}

void SubLevelStartState::OnExit() {
    // Without this, a preload finishing late would show a sub-level after the state had been left.
    m_preLoaded.Dispose();
    BaseGameState::OnExit();
}
