#pragma once
// A development panel over the game core: it shows the level number and the current level's
// id, offers only the buttons that make sense in the animator's current state, turns each
// into a request to the hub, and starts any level by its number. No state opens it; scenes
// may. Main thread only.
//
// Buttons by the state on layer 0 and the animator integer "sublevels" (s): fail in
// "SubLevelStart"; next level in "LevelComplete"; restart in "LevelComplete" or "LevelFail";
// complete-sub-level in "SubLevelStart" with s > 1; win in "SubLevelStart" with s < 2.
// Without an animator none shows.

#include "meta/core/model/user/User.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/IStateComplete.h"
#include "meta/game_core/panels/DebugPanelData.h"
#include "platform/object/Object.h"
#include "ui/UIPanel.h"

#include <memory>
#include <string_view>

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class InputField;
class Text;
}  // namespace Engine::UI

namespace Zarvo::Meta::GameCore {

class DebugPanel : public UiPanel<DebugPanelData> {
public:
    // The texts and the buttons, from the user and the animator as they are now.
    void Tick() override;

    // Bound to the buttons in the template.
    void OnNextLevel();
    void OnCompleteSubLevel();
    void OnWinLevel();
    void OnLoseLevel();
    void OnRestartLevel();
    // The input's level number (1 when it is no number or below 1) becomes the user's level,
    // saved, and the animator plays "LevelStart".
    void OnStartLevel();

    // An integer, with an optional sign and surrounding spaces, or 1.
    static int ParseLevelNumber(std::string_view text);

private:
    friend bool RegisterDebugPanel();

    Engine::Animator* GameManager() const;
    void ShowTexts();
    void ShowButtons();

    // From the container.
    std::shared_ptr<ILevelResult> m_levelResult;
    std::shared_ptr<IStateComplete> m_stateComplete;
    Engine::Handle<GameCoreConfig> m_gameCoreConfig;
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    // Set in the template.
    Engine::Handle<Engine::UI::Text> m_levelId;
    Engine::Handle<Engine::UI::Text> m_levelNumber;
    Engine::Handle<Engine::GameObject> m_nextLevelButton;
    Engine::Handle<Engine::GameObject> m_failLevelButton;
    Engine::Handle<Engine::GameObject> m_winLevelButton;
    Engine::Handle<Engine::GameObject> m_restartLevelButton;
    Engine::Handle<Engine::GameObject> m_completeSubLevelButton;
    Engine::Handle<Engine::UI::InputField> m_startLevelInput;
};

}  // namespace Zarvo::Meta::GameCore
