// The game core's state machine on the shipped game scene: results and requests raised on its
// hub as the level scene and the panels raise them, checked through the trace and the user.
#include "support/HeadlessGame.h"

#include "gameplay/Player.h"
#include "meta/core/model/user/User.h"
#include "meta/core/modules/ModulesController.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/GameCoreModule.h"
#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/IStateComplete.h"
#include "meta/game_core/states/LevelFailState.h"
#include "platform/data/Debug.h"
#include "platform/data/DebugOptions.h"
#include "platform/engine/scene/Time.h"
#include "storage/DataModelFixture.h"
#include "ui/UIPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Scenario::DataDir;
using Scenario::GameOptions;
using Scenario::HeadlessGame;
using Scenario::Json;
using Scenario::TraceLog;
using Zarvo::Meta::GameCore::GameCoreConfig;
using Zarvo::Meta::GameCore::GameCoreModule;

// The panels asked to show (or hide), in order.
std::vector<std::string> PanelRequests(const TraceLog& trace, const std::string& operation) {
    // Entries in phases other than "queued" are skipped, so one request adds one name and the list
    // keeps the order in which the panels were asked for.
    std::vector<std::string> panels;
    for (const Json& e : trace.Of("ui_panel_operation")) {
        if (e["operation"] == operation && e["phase"] == "queued") panels.push_back(e["panel"]);
    }
    return panels;
}

// The level starts and ends ("level_end lost", "level_end won") among the game-state events
// from the `from`th on.
std::vector<std::string> LevelStartsAndEnds(const TraceLog& trace, std::size_t from) {
    const std::vector<Json> events = trace.Of("game_state");
    std::vector<std::string> found;
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i]["event"] == "level_start") found.push_back("level_start");
        if (events[i]["event"] == "level_end") found.push_back(events[i]["isWin"] ? "level_end won" : "level_end lost");
    }
    return found;
}

// Reads the stored user instead of m_user, so a test that uses it checks what was saved and not
// just the model held in memory.
int StoredLevelIndex() { return StorageTesting::StoredUser()["CurrentLevelIndex"]["Value"]; }

// Nothing but the data directory and the trace exists until Boot has run, so a test calls Boot
// before it touches the game, the hubs or the user. Both are declared ahead of m_game: the trace
// is already listening while the game boots, and the game is destroyed before either of them.
class GameCoreTest : public testing::Test {
protected:
    // The order inside beforeStart matters. The config is changed first, then the hubs and the
    // user are resolved, and m_beforeStart runs last, so a test's hook can already raise results
    // on m_levelResult.
    void Boot(std::function<void(GameCoreConfig&)> configure = {}) {
        GameOptions options{m_data.Path()};
        options.levels = {Scenario::PourLevel("First", 1), Scenario::PourLevel("Second", 1)};
        options.beforeStart = [this, configure](DI::Container& container) {
            if (configure) configure(*container.Resolve<GameCoreConfig>());
            m_levelResult = container.Resolve<ILevelResult>();
            m_stateComplete = container.Resolve<IStateComplete>();
            m_user = container.Resolve<Zarvo::Meta::Core::Model::User::User>();
            if (m_beforeStart) m_beforeStart();
        };
        m_game = std::make_unique<HeadlessGame>(options);
    }
    // Frames until the sub-level start state has shown a level.
    void UntilPlaying() {
        // The state's name alone is not enough: the level must also be there, which a non-null
        // Player::instance shows.
        ASSERT_TRUE(m_game->RunUntil([&] { return Current() == "SubLevelStart" && Player::instance; }, 30));
    }
    // The state entered last; empty before the first.
    std::string Current() const {
        // The empty check comes first because back() on an empty vector is undefined, and this may
        // be asked before a state has been entered.
        const std::vector<std::string> states = m_trace.StatesEntered();
        return states.empty() ? std::string() : states.back();
    }

    DataDir m_data;
    TraceLog m_trace;
    std::unique_ptr<HeadlessGame> m_game;
    std::shared_ptr<ILevelResult> m_levelResult;
    std::shared_ptr<IStateComplete> m_stateComplete;
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    std::function<void()> m_beforeStart;
};

// The result is raised from the boot hook, when no state is there to hear it. It must be dropped
// and not kept for the first state: a replayed result would move the sub-level on from 0 or leave
// SubLevelStart.
TEST_F(GameCoreTest, AResultRaisedWhileNoStateIsCurrentChangesNothing) {
    m_beforeStart = [this] { m_levelResult->OnLevelComplete(); };
    Boot();
    UntilPlaying();
    // The extra frames give a late reaction time to show before the state is checked.
    m_game->RunFrames(5);
    EXPECT_EQ(Current(), "SubLevelStart");
    EXPECT_EQ(m_user->Data().CurrentSubLevel.Value(), 0);
    EXPECT_EQ(StoredLevelIndex(), 0);
}

// A result is handled as it is raised, but the change of state waits for the next frame. Both
// calls therefore reach SubLevelStart and take the sub-level from 0 to 2, while the single frame
// that follows enters LevelComplete once and stores index 1, not 2.
TEST_F(GameCoreTest, TwoResultsInOneFrameBothReachTheSameState) {
    Boot();
    UntilPlaying();
    m_levelResult->OnLevelComplete();
    m_levelResult->OnLevelComplete();
    // Checked before a frame runs, which shows that the counting happens inside the calls
    // themselves.
    EXPECT_EQ(m_user->Data().CurrentSubLevel.Value(), 2);
    m_game->RunFrames(1);
    EXPECT_EQ(Current(), "LevelComplete");
    EXPECT_EQ(StoredLevelIndex(), 1) << "the level is won once";
}

// Every level start grants the config's restarts again; past them the lose panel shows.
TEST_F(GameCoreTest, RestartsOpenTheRestartPanelUntilNoneIsLeftThenTheLosePanel) {
    Boot([](GameCoreConfig& config) { config.Restarts = 2; });
    UntilPlaying();
    const std::string restart(Meta::UI::UIPanels::RestartPanel), lose(Meta::UI::UIPanels::LosePanel);
    for (int fail = 0; fail < 2; ++fail) {
        m_levelResult->OnLevelFail();
        m_game->RunFrames(1);
        ASSERT_EQ(Current(), "LevelFail");
        m_levelResult->OnLevelRestart();
        m_game->RunFrames(1);
        ASSERT_EQ(Current(), "SubLevelStart") << "a restart replays the sub-level";
    }
    m_levelResult->OnLevelFail();
    m_game->RunFrames(1);
    EXPECT_EQ(PanelRequests(m_trace, "show"), (std::vector<std::string>{restart, restart, lose}));
    // The lose panel's restart button: the level ends as lost, once, and starts again, with its restarts.
    const std::size_t beforeRestart = m_trace.Of("game_state").size();
    m_stateComplete->OnStateComplete();
    UntilPlaying();
    EXPECT_EQ(LevelStartsAndEnds(m_trace, beforeRestart), (std::vector<std::string>{"level_end lost", "level_start"}));
    m_levelResult->OnLevelFail();
    m_game->RunFrames(1);
    EXPECT_EQ(PanelRequests(m_trace, "show").back(), restart);
    EXPECT_EQ(StoredLevelIndex(), 0);
}

TEST_F(GameCoreTest, WithoutTheMenuTheMenuStatePassesStraightThroughAndTouchesNoUi) {
    Boot();  // the shipped config shows no menu
    UntilPlaying();
    m_levelResult->OnLevelComplete();
    UntilPlaying();
    // The full history is compared, so an extra or a missing state fails too. Loading comes once,
    // and a won level goes back through Menu, which is entered even when it shows nothing.
    EXPECT_EQ(m_trace.StatesEntered(), (std::vector<std::string>{"Loading", "Menu", "LevelStart", "SubLevelStart", "LevelComplete",
                                                          "Menu", "LevelStart", "SubLevelStart"}));
    // No entry of this type at all means that leaving the menu state did not ask to hide a panel
    // it had never shown.
    EXPECT_TRUE(m_trace.Of("ui_panel_operation").empty());
}

TEST_F(GameCoreTest, WithTheMenuItsStartButtonStartsTheLevelAndLeavingHidesIt) {
    Boot([](GameCoreConfig& config) { config.ShowMenu = true; });
    // With the menu on, the state waits. Ten frames without a request must not carry the game past
    // it.
    m_game->RunFrames(10);
    EXPECT_EQ(Current(), "Menu");
    const std::string menu(Meta::UI::UIPanels::MenuPanel);
    EXPECT_EQ(PanelRequests(m_trace, "show"), (std::vector<std::string>{menu}));
    // This is the same call that leaves the lose panel in the restart test; the state that is
    // current decides what completing means.
    m_stateComplete->OnStateComplete();
    UntilPlaying();
    EXPECT_EQ(PanelRequests(m_trace, "hide"), (std::vector<std::string>{menu}));
}

// The next level is loaded ahead while the level ends, so its sub-level start shows it at once.
TEST_F(GameCoreTest, APreloadedSubLevelIsShownInTheFrameItsStateIsEntered) {
    Boot();
    UntilPlaying();
    m_levelResult->OnLevelComplete();
    UntilPlaying();
    long long entered = 0;
    // The loop overwrites the frame at each match, so it ends with the latest entry into
    // SubLevelStart, the one for the second level.
    for (const Json& e : m_trace.Of("game_state")) {
        if (e["event"] == "game_state_enter" && e["state"] == "SubLevelStart") entered = e["frame"];
    }
    // Equal frame numbers mean the level was created in the very frame of the entry; one that
    // still had to be loaded would carry a later frame.
    EXPECT_EQ(m_trace.Of("level_created").back()["frame"], entered);
    EXPECT_EQ(m_trace.Of("level_created").back()["template"], "Second");
}

TEST_F(GameCoreTest, RestartingFromLevelCompleteReplaysTheLevelJustWon) {
    Boot();
    UntilPlaying();
    // The restart is raised from inside the level-end event, in the middle of the win being
    // handled, which is the point under test. The isWin check keeps it to won levels.
    Rx::Subscription end = m_game->GameState()->OnLevelEndEvent().Add([this](bool isWin) {
        if (isWin) m_levelResult->OnLevelRestart();  // while the level-complete state is current
    });
    m_levelResult->OnLevelComplete();
    UntilPlaying();
    // A win alone would leave 1 here, as in the two-results test. The restart puts the index back
    // to 0, and the level created last is "First" again.
    EXPECT_EQ(StoredLevelIndex(), 0);
    EXPECT_EQ(m_trace.Of("level_created").back()["template"], "First");
}

// A level without sub-levels (content the checks refuse) is an error where the machine needs
// its first sub-level; the machine stays where it is and the game does not crash.
TEST_F(GameCoreTest, ALevelWithoutSubLevelsIsAnErrorAndStopsTheMachineWhereItIs) {
    Engine::LogCapture log;
    const auto emptySecond = [](GameCoreConfig& config) {
        std::vector<std::string>().swap(config.LevelsConfig()->Levels[1].SubLevels);  // as a read list has it: no storage
    };
    Boot(emptySecond);
    UntilPlaying();
    m_levelResult->OnLevelComplete();  // the level-complete state loads the next one ahead
    m_game->RunFrames(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "lists no sub-level")) << "from the level-complete state";
    EXPECT_EQ(Current(), "SubLevelStart");
    EXPECT_EQ(StoredLevelIndex(), 1);

    // The next launch starts at that level: the loading state has nothing to load ahead.
    m_game.reset();
    log.Clear();
    Boot(emptySecond);
    m_game->RunFrames(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "lists no sub-level")) << "from the loading state";
    EXPECT_EQ(Current(), "Loading");
}

TEST_F(GameCoreTest, StateExitSubscribersFiledUnderAStateClassHearOnlyThatState) {
    Boot();
    UntilPlaying();
    auto modules = m_game->Container().Resolve<Zarvo::Meta::Core::Modules::ModulesController>();
    const std::vector<GameCoreModule*> found = modules->Container().GetModulesRealisation<GameCoreModule>();
    // front() needs at least one entry, and a second module would make it unclear which one the
    // test is reading.
    ASSERT_EQ(found.size(), 1u);
    GameCoreModule& module = *found.front();
    EXPECT_EQ(module.CurrentState()->StateName(), "SubLevelStart");
    std::vector<std::string> anyExit, failExit;
    // Subscribing without a state class hears every exit, while the subscription filed under
    // LevelFailState is called for that state alone.
    Rx::Subscription any =
        module.StateExitSubscribers().Subscribe([&](BaseGameState& s) { anyExit.push_back(s.StateName()); });
    Rx::Subscription fail = module.StateExitSubscribers().Subscribe<LevelFailState>(
        [&](BaseGameState& s) { failExit.push_back(s.StateName()); });
    m_levelResult->OnLevelFail();
    m_game->RunFrames(1);
    m_levelResult->OnLevelRestart();
    m_game->RunFrames(1);
    // The failure leaves SubLevelStart and the restart leaves LevelFail. The SubLevelStart entered
    // after that is still current, so it adds no third exit.
    EXPECT_EQ(anyExit, (std::vector<std::string>{"SubLevelStart", "LevelFail"}));
    EXPECT_EQ(failExit, (std::vector<std::string>{"LevelFail"}));
    EXPECT_FALSE(module.NeedWaitLoadingScreen());
#if SANDART_DEV_TOOLS
    const auto categories = m_game->Container().Resolve<Engine::DebugOptions>()->Categories();
    EXPECT_NE(std::find(categories.begin(), categories.end(), "Game"), categories.end())
        << "the module registers the game's debug options";
#endif
}

}  // namespace
