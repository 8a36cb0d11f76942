/*
 * Reads the user's level index and the animator's state afresh on each tick and writes them into
 * texts and button visibility, so the panel keeps no copy of either. Button presses arrive through
 * the registered method names and leave as calls on the injected hub interfaces. Starting a level
 * by number goes round the hub: it writes the index, saves the user and plays the animator state
 * directly.
 */
#include "meta/game_core/panels/DebugPanel.h"

#include "core/utils/SaturatingMath.h"
#include "meta/game_core/GameState.h"
#include "meta/game_core/LevelsConfig.h"
#include "meta/game_core/panels/Request.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Zarvo::Meta::GameCore {

// Registers the data type first and the panel only if that succeeds. As a friend of the class it
// can take pointers to private members. The strings are the names that templates and injection go
// by, so renaming a member must not change its string.
bool RegisterDebugPanel() {
    using C = DebugPanel;
    return Reflect::Register<DebugPanelData>("DebugPanelData").Field("GameManager", &DebugPanelData::GameManager) &&
           Reflect::Register<C>("DebugPanel")
               .Base<UIPanel>()
               .Inject("m_levelResult", &C::m_levelResult)
               .Inject("m_stateComplete", &C::m_stateComplete)
               .Inject("m_gameCoreConfig", &C::m_gameCoreConfig)
               .Inject("m_user", &C::m_user)
               .Field("m_levelId", &C::m_levelId)
               .Field("m_levelNumber", &C::m_levelNumber)
               .Field("m_nextLevelButton", &C::m_nextLevelButton)
               .Field("m_failLevelButton", &C::m_failLevelButton)
               .Field("m_winLevelButton", &C::m_winLevelButton)
               .Field("m_restartLevelButton", &C::m_restartLevelButton)
               .Field("m_completeSubLevelButton", &C::m_completeSubLevelButton)
               .Field("m_startLevelInput", &C::m_startLevelInput)
               .Method("OnNextLevel", &C::OnNextLevel)
               .Method("OnCompleteSubLevel", &C::OnCompleteSubLevel)
               .Method("OnWinLevel", &C::OnWinLevel)
               .Method("OnLoseLevel", &C::OnLoseLevel)
               .Method("OnRestartLevel", &C::OnRestartLevel)
               .Method("OnStartLevel", &C::OnStartLevel);
}

namespace {

// Initialising this constant runs the registration during static initialisation, with no call from
// elsewhere.
const bool registered = RegisterDebugPanel();

// The game-core animator's state names the panel knows.
constexpr std::string_view kSubLevelStart = "SubLevelStart";
constexpr std::string_view kLevelComplete = "LevelComplete";
constexpr std::string_view kLevelFail = "LevelFail";
constexpr std::string_view kLevelStart = "LevelStart";

void SetShown(Engine::GameObject* button, bool shown) {
    if (button != nullptr) button->SetActive(shown);
}

}  // namespace

void DebugPanel::Tick() {
    UiPanel::Tick();
    ShowTexts();
    ShowButtons();
}

void DebugPanel::OnNextLevel() { Request(m_stateComplete, &IStateComplete::OnStateComplete); }

void DebugPanel::OnCompleteSubLevel() { Request(m_stateComplete, &IStateComplete::OnStateComplete); }

void DebugPanel::OnWinLevel() { Request(m_levelResult, &ILevelResult::OnLevelComplete); }

void DebugPanel::OnLoseLevel() { Request(m_levelResult, &ILevelResult::OnLevelFail); }

void DebugPanel::OnRestartLevel() { Request(m_levelResult, &ILevelResult::OnLevelRestart); }

void DebugPanel::OnStartLevel() {
    const Engine::UI::InputField* input = m_startLevelInput.Get();
    // The level order has no level before the first: an index below 0 stalls the game core.
    const int number = std::max(1, ParseLevelNumber(input != nullptr ? input->GetText() : std::string()));
    // The index is 0-based, so level number 5 is stored as 4. It is stored before the animator
    // plays, because the states that follow read it to choose their level.
    if (m_user) {
        m_user->Data().CurrentLevelIndex.SetValue(number - 1);
        m_user->Save();
    }
    if (Engine::Animator* animator = GameManager()) animator->Play(kLevelStart);
}

// Trims the blanks, drops one plus sign (std::from_chars accepts only a minus) and demands that
// the number reach the end of the text. " +12 " becomes "+12", then "12", and gives 12. "12a"
// stops early and a number too big for int sets an error, so both give 1.
int DebugPanel::ParseLevelNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 1;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.starts_with('+')) text.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 1;
}

Engine::Animator* DebugPanel::GameManager() const { return Data() ? Data()->GameManager.Get() : nullptr; }

// Without a user both texts keep what they last showed. With no level found for the index, the id
// text is its prefix alone.
void DebugPanel::ShowTexts() {
    if (!m_user) return;
    const int index = m_user->Data().CurrentLevelIndex.Value();
    if (Engine::UI::Text* text = m_levelNumber.Get()) {
        // Saturating, because adding 1 to the largest int would overflow.
        text->SetText("Level number: " + std::to_string(Zarvo::Core::Utils::SaturatingAdd(index, 1)));
    }
    const LevelsConfig::LevelConfig* level = nullptr;
    const GameCore::LevelsConfig* levels = m_gameCoreConfig ? m_gameCoreConfig->LevelsConfig() : nullptr;
    if (levels != nullptr) levels->TryGetLevelConfig(level, index);
    if (Engine::UI::Text* text = m_levelId.Get()) text->SetText("Level ID: " + (level != nullptr ? level->LevelId : std::string()));
}

void DebugPanel::ShowButtons() {
    Engine::Animator* animator = GameManager();
    const Engine::AnimatorStateInfo state = animator != nullptr ? animator->GetCurrentAnimatorStateInfo(0) : Engine::AnimatorStateInfo{};
    const int sublevels = animator != nullptr ? animator->GetInteger(GameState::Parameters.SubLevels()) : 0;
    const bool subLevel = state.IsName(kSubLevelStart);
    const bool complete = state.IsName(kLevelComplete);
    SetShown(m_failLevelButton.Get(), subLevel);
    SetShown(m_nextLevelButton.Get(), complete);
    SetShown(m_restartLevelButton.Get(), complete || state.IsName(kLevelFail));
    // The two conditions split the integers without overlap, so a started sub-level shows one of
    // these buttons: with 2 left it is complete-sub-level, with 1 left it is win.
    SetShown(m_completeSubLevelButton.Get(), subLevel && sublevels > 1);
    SetShown(m_winLevelButton.Get(), subLevel && sublevels < 2);
}

}  // namespace Zarvo::Meta::GameCore
