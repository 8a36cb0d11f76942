// The debug panel as shipped, over a game-core animator with the states it knows: which
// buttons it offers, what it shows, and starting a level by its number.
#include "meta/game_core/panels/DebugPanel.h"

#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/GameCorePanelRun.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/ui/InputField.h"
#include "storage/DataModelFixture.h"
#include "ui/UIPanels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

using Zarvo::Meta::GameCore::DebugPanel;
using Zarvo::Meta::GameCore::DebugPanelData;
using Zarvo::Meta::GameCore::GameCoreConfig;
using Zarvo::Meta::GameCore::LevelsConfig;

// Runs the debug panel against a small animator that has the states it looks for, with a real
// stored user and a two-level order. The panel gets the animator through its data; a test sets the
// state and the count of sub-levels left, calls Tick, and reads the buttons and texts by their
// path in the template. Starting a level goes through the input field and a real button press, and
// is checked in the user's data, in the store and on the animator. The other buttons' handlers are
// called directly, and the base class records the requests they raise.
class DebugPanelTest : public GameCoreTesting::GameCorePanelRun {
protected:
    DebugPanelTest() {
        m_controller.AddParameter("sublevels", Engine::AnimatorParameterType::Int);
        Engine::AnimatorLayer& layer = m_controller.AddLayer("Base");
        for (const char* name : {"Menu", "LevelStart", "SubLevelStart", "LevelComplete", "LevelFail"}) layer.AddState(name);
        m_animator = Engine::GameObject::Create("GameCore")->AddComponent<Engine::Animator>();
        m_animator->SetRuntimeAnimatorController(&m_controller);

        // The position in this list is the level index, so index 1 is "level_b", shown as number
        // 2.
        m_levels.Levels = {{"level_a", true, {"a"}}, {"level_b", true, {"b"}}};
        m_config.m_levelsConfig = &m_levels;
        m_container.Bind<GameCoreConfig>().FromInstance(m_config);
        m_user = m_models->LoadedUser();
        m_container.Bind<StorageTesting::User>().FromInstance(m_user);

        m_panel = Create<DebugPanel>(Meta::UI::UIPanels::DebugPanel);
        // A fatal assertion cannot be used in a constructor, so a panel that could not be created
        // leaves m_panel null, and each test asserts on it before use.
        if (m_panel == nullptr) return;
        auto data = std::make_shared<DebugPanelData>();
        data->GameManager = m_animator;
        m_panel->Initialize(data);
    }

    // The animator in `state` with `sublevels` left, after its update.
    void Enter(const char* state, int sublevels) {
        // The count is set before the frame, so the state and its number of sub-levels are both in
        // place when the panel next looks at the animator.
        m_animator->SetInteger("sublevels", sublevels);
        m_animator->Play(state);
        m_runtime.Frame();
    }

    Engine::AnimatorController m_controller;
    Engine::Animator* m_animator = nullptr;
    LevelsConfig m_levels;
    GameCoreConfig m_config;
    // Initialised here, ahead of the constructor's body, which already loads the user from it.
    std::unique_ptr<StorageTesting::DataModels> m_models = StorageTesting::DataModels::With<>();
    std::shared_ptr<StorageTesting::User> m_user;
    DebugPanel* m_panel = nullptr;
};

TEST_F(DebugPanelTest, OffersTheButtonsOfTheCurrentStateAndSubLevelsLeft) {
    struct Case {
        const char* state;
        int sublevels;
        bool fail, next, restart, completeSubLevel, win;
    };
    ASSERT_NE(m_panel, nullptr);
    // During a sub-level the count decides: with 2 or more left the panel offers to complete the
    // sub-level, with 1 or 0 it offers the win instead. In the other states the count changes
    // nothing, as the two LevelComplete rows with 0 and 3 show.
    for (const Case c : {Case{"SubLevelStart", 3, true, false, false, true, false},
                         Case{"SubLevelStart", 2, true, false, false, true, false},
                         Case{"SubLevelStart", 1, true, false, false, false, true},
                         Case{"SubLevelStart", 0, true, false, false, false, true},
                         Case{"LevelComplete", 0, false, true, true, false, false},
                         Case{"LevelComplete", 3, false, true, true, false, false},
                         Case{"LevelFail", 1, false, false, true, false, false},
                         Case{"LevelStart", 1, false, false, false, false, false},
                         Case{"Menu", 2, false, false, false, false, false}}) {
        SCOPED_TRACE(std::string(c.state) + " with " + std::to_string(c.sublevels));
        Enter(c.state, c.sublevels);
        // Refreshes the panel by hand after the animator's update, so the buttons reflect the
        // state just entered.
        m_panel->Tick();
        EXPECT_EQ(ActiveAt(*m_panel, "Window/Card/FailLevelButton"), c.fail);
        EXPECT_EQ(ActiveAt(*m_panel, "Window/Card/NextLevelButton"), c.next);
        EXPECT_EQ(ActiveAt(*m_panel, "Window/Card/RestartLevelButton"), c.restart);
        EXPECT_EQ(ActiveAt(*m_panel, "Window/Card/CompleteSubLevelButton"), c.completeSubLevel);
        EXPECT_EQ(ActiveAt(*m_panel, "Window/Card/WinLevelButton"), c.win);
    }
}

TEST_F(DebugPanelTest, ShowsTheLevelNumberAndTheCurrentLevelsId) {
    ASSERT_NE(m_panel, nullptr);
    m_user->Data().CurrentLevelIndex.SetValue(1);
    m_panel->Tick();
    EXPECT_EQ(TextAt(*m_panel, "Window/Card/LevelNumber"), "Level number: 2");
    EXPECT_EQ(TextAt(*m_panel, "Window/Card/LevelId"), "Level ID: level_b");
    // An edited store's index at the top of the range shows as the top number.
    m_user->Data().CurrentLevelIndex.SetValue(std::numeric_limits<int>::max());
    m_panel->Tick();
    // The number is the index plus one, which would overflow here, so it stays at the largest int.
    EXPECT_EQ(TextAt(*m_panel, "Window/Card/LevelNumber"), "Level number: 2147483647");
}

// The start button on the input as typed: the index is the number less one, saved, and the
// animator is in "LevelStart" after its next update. The level order has no level before
// the first, so a number below 1 starts the first too.
TEST_F(DebugPanelTest, StartingALevelThatIsNoNumberOrBelowOneStartsTheFirst) {
    struct Case {
        const char* input;
        int index;
    };
    ASSERT_NE(m_panel, nullptr);
    // The panel has to be on screen first because this test presses its button instead of calling
    // the handler.
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(*m_panel));
    // The whole text must be a number: "3x" counts as none and gives index 0, not 2. Spaces around
    // it and a plus sign are allowed, so " 7 " gives 6 and "+2" gives 1. The smallest int must
    // become 0 without a subtraction that overflows.
    for (const Case c : {Case{"abc", 0}, Case{"", 0}, Case{"3x", 0}, Case{" 7 ", 6}, Case{"+2", 1}, Case{"0", 0},
                         Case{"-3", 0}, Case{"-2147483648", 0}}) {
        SCOPED_TRACE(std::string("\"") + c.input + "\"");
        // No row expects 4, so a press that writes nothing fails the row.
        m_user->Data().CurrentLevelIndex.SetValue(4);
        // Goes back to Menu in every round; otherwise the animator would still be in "LevelStart"
        // from the previous row and the last check would prove nothing.
        Enter("Menu", 1);
        At<Engine::UI::InputField>(*m_panel, "Window/Card/StartLevelInput")->SetText(c.input);
        ASSERT_NO_FATAL_FAILURE(Press(*m_panel, "Window/Card/StartLevelButton"));
        EXPECT_EQ(m_user->Data().CurrentLevelIndex.Value(), c.index);
        EXPECT_EQ(StorageTesting::StoredUser()["CurrentLevelIndex"]["Value"], c.index) << "saved";
        EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("LevelStart"));
    }
}

TEST_F(DebugPanelTest, EachButtonIsItsRequest) {
    ASSERT_NE(m_panel, nullptr);
    // Next level and complete sub-level raise the same request, state complete. Which of the two
    // it means depends on the state that hears it.
    m_panel->OnNextLevel();
    m_panel->OnCompleteSubLevel();
    m_panel->OnWinLevel();
    m_panel->OnLoseLevel();
    m_panel->OnRestartLevel();
    EXPECT_THAT(m_requests, testing::ElementsAre("StateComplete", "StateComplete", "LevelComplete", "LevelFail", "LevelRestart"));
}

}  // namespace
