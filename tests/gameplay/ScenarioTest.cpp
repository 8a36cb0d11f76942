// The game played headless end to end: the shipped game scene with the stand-in services,
// levels made here or the shipped ones, input from scripts or the autoplayer; checked
// through the trace and the preference store.
#include "support/HeadlessGame.h"

#include "gameplay/Autoplay.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/Player.h"
#include "meta/game_core/IGameState.h"
#include "platform/data/Debug.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/SmallDisk.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Text.h"
#include "storage/DataModelFixture.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <cctype>
#include <set>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Scenario::DataDir;
using Scenario::GameOptions;
using Scenario::HeadlessGame;
using Scenario::Json;
using Scenario::TraceLog;

std::vector<int> Ints(const std::vector<Json>& events, const char* key) {
    std::vector<int> out;
    for (const Json& e : events) out.push_back(e[key].get<int>());
    return out;
}

// Texts set on one HUD element, in order.
std::vector<std::string> TextsOf(const TraceLog& trace, const std::string& object) {
    std::vector<std::string> out;
    for (const Json& e : trace.Of("ui_text")) {
        if (e["object"] == "HUD/" + object) out.push_back(e["text"]);
    }
    return out;
}

// The trace events from `type`s, in trace order, as "type:detail".
std::vector<std::string> Sequence(const TraceLog& trace) {
    std::vector<std::string> out;
    for (const Json& e : trace.All()) {
        const std::string type = e["type"];
        if (type == "chapter_close") out.push_back("close " + std::to_string(e["index"].get<int>()));
        if (type == "game_state" && e["event"] == "level_end") out.push_back("level_end");
        if (type == "ad" && e["operation"] == "show_interstitial") out.push_back(e["placement"].get<std::string>());
    }
    return out;
}

bool EndScreenShown() {
    const CustomUIManager* hud = CustomUIManager::instance.Get();
    return hud != nullptr && hud->m_objEndScreen && hud->m_objEndScreen->ActiveInHierarchy();
}

// A game on `data` played by the autoplayer.
GameOptions Autoplayed(const DataDir& data) {
    GameOptions options{data.Path()};
    options.input = std::make_shared<Autoplay>();
    return options;
}

// The player was told once that progress is not saved: one trace event, one board shown.
void ExpectToldOnce(const TraceLog& trace) {
    EXPECT_EQ(trace.Of("progress_unsaved").size(), 1u);
    std::vector<std::string> shown;
    for (const Json& e : trace.Of("ui_panel_operation")) {
        if (e["operation"] == "show" && e["phase"] == "queued") shown.push_back(e["panel"]);
    }
    EXPECT_EQ(shown, std::vector<std::string>{std::string(Meta::UI::UIPanels::NotificationPopup)});
}

Json Event(long long frame, const char* type, Engine::Vector2 at) {
    return {{"frame", frame}, {"type", type}, {"x", at.x}, {"y", at.y}};
}

// A level of three pour chapters played by input scripts: a tap, three holds, the continue button.
TEST(ScenarioTest, OneLevelPlayedByScriptsFromTapToNextLevel) {
    DataDir data;
    TraceLog trace;
    const Engine::Vector2 centre{540, 960};
    Json events = Json::array({Event(5, "down", centre), Event(6, "up", centre)});
    for (long long start : {40, 330, 620}) {  // each hold outlasts the chapter; the finger is lifted between
        events.push_back(Event(start, "down", centre));
        events.push_back(Event(start + 260, "up", centre));
    }
    GameOptions options{data.Path()};
    options.levels = {Scenario::PourLevel("Trio", 3)};
    const std::shared_ptr<Engine::InputBackend> script = Scenario::Script(events);
    options.input = script;
    HeadlessGame game(options);

    // Then a second script presses the continue button where the end screen shows it.
    ASSERT_TRUE(game.RunUntil([&] { return EndScreenShown() && script->Finished(); }, 1200));
    const Engine::Vector2 button = game.ContinueButtonCentre();
    const long long now = Engine::Time::FrameCount();
    game.Runtime().SetInputBackend(
        Scenario::Script(Json::array({Event(now + 10, "down", button), Event(now + 11, "up", button)})));
    ASSERT_TRUE(game.PlayLevels(1, 60));
    game.RunFrames(2);

    std::vector<Json> steps;
    std::vector<int> started;  // the level numbers "game_start_level" reported
    for (const Json& e : trace.Of("analytics")) {
        if (e["name"] == "game_start_level") {
            EXPECT_EQ(e["parameters"]["step_number"], 1);
            started.push_back(e["parameters"]["level_number"]);
        } else if (e["name"] != "bi_install" && e["name"] != "sessions_start_1" && e["name"] != "day_1_session") {
            steps.push_back(e);  // the first launch's user-acquisition events are not the level's
        }
    }
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    ASSERT_EQ(steps.size(), 3u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]["name"], "game_complete_step");
        EXPECT_EQ(steps[i]["parameters"]["step_number"], static_cast<int>(i) + 1);
        EXPECT_EQ(steps[i]["parameters"]["coins"], 0) << "the level's own filler adds the coins so far";
        EXPECT_EQ(steps[i]["analyticsType"], "Default");
        EXPECT_EQ(steps[i]["trackDefaultParams"], true);
    }
    EXPECT_EQ(Ints(trace.Of("chapter_open"), "index"), (std::vector<int>{0, 1, 2}));
    std::vector<std::string> screens;
    for (const Json& e : trace.Of("hud_screen")) screens.push_back(e["screen"]);
    EXPECT_EQ(screens, (std::vector<std::string>{"start", "play", "end", "start"}));
    EXPECT_EQ(TextsOf(trace, "MainMenu/LevelText"), (std::vector<std::string>{"Level 1", "Level 2"}));
    EXPECT_EQ(TextsOf(trace, "EndScreen/CoinsEnd"), (std::vector<std::string>{"10"}));
    EXPECT_EQ(TextsOf(trace, "EndScreen/LevelEnd"), (std::vector<std::string>{"LEVEL 1"}));
    EXPECT_EQ(TextsOf(trace, "MainMenu/Coins/CoinsText"), (std::vector<std::string>{"10"}));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), 10);
    EXPECT_EQ(Sequence(trace), (std::vector<std::string>{"close 0", "close 1", "close 2", "level_end",
                                                         "after_result_screen"}));
}

struct InterstitialCase {
    const char* what;
    int chapters;
    bool available;
    std::vector<std::string> sequence;
};

class InterstitialScenario : public ::testing::TestWithParam<InterstitialCase> {};

// Interstitials between chapters fall due from the third chapter on, never after the last;
// one follows every level end.
TEST_P(InterstitialScenario, AfterStepOnlyFromTheThirdChapterAndAfterEveryResultScreen) {
    const InterstitialCase& c = GetParam();
    DataDir data;
    TraceLog trace;
    GameOptions options{data.Path()};
    options.levels = {Scenario::PourLevel("Level", c.chapters)};
    options.input = std::make_shared<Autoplay>();
    options.interstitialAvailable = c.available;
    HeadlessGame game(options);
    ASSERT_TRUE(game.PlayLevels(1, 20000));
    EXPECT_EQ(Sequence(trace), c.sequence);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialScenario,
    ::testing::Values(InterstitialCase{"one chapter", 1, true, {"close 0", "level_end", "after_result_screen"}},
                      InterstitialCase{"two", 2, true, {"close 0", "close 1", "level_end", "after_result_screen"}},
                      InterstitialCase{"three",
                                       3,
                                       true,
                                       {"close 0", "close 1", "close 2", "level_end", "after_result_screen"}},
                      InterstitialCase{"five",
                                       5,
                                       true,
                                       {"close 0", "close 1", "close 2", "after_step", "close 3", "after_step",
                                        "close 4", "level_end", "after_result_screen"}},
                      InterstitialCase{"five, none available",
                                       5,
                                       false,
                                       {"close 0", "close 1", "close 2", "close 3", "close 4", "level_end",
                                        "after_result_screen"}}),
    [](const ::testing::TestParamInfo<InterstitialCase>& test) {
        std::string name = test.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// The state machine's road of one level: the won level's index is saved before the level end
// is heard, the old level is gone by the end of that frame, and the next one is created from
// the level order (cycling past its end) a few frames later, asleep until then.
TEST(ScenarioTest, TheGameCoreReplacesTheLevelAndCyclesTheLevelOrder) {
    DataDir data;
    TraceLog trace;
    GameOptions options{data.Path()};
    options.levels = {Scenario::PourLevel("First", 1), Scenario::PourLevel("Second", 1)};
    options.input = std::make_shared<Autoplay>();
    HeadlessGame game(options);
    ASSERT_TRUE(game.RunUntil([] { return static_cast<bool>(Player::instance); }, 20));
    const Engine::Handle<Player> first = Player::instance;

    std::vector<std::string> savedAtEnd;
    Rx::Subscription end = game.GameState()->OnLevelEndEvent().Add([&](bool isWin) {
        savedAtEnd.push_back(StorageTesting::StoredUser()["CurrentLevelIndex"]["Value"].dump() + (isWin ? " won" : " lost"));
    });
    ASSERT_TRUE(game.PlayLevels(1, 5000));
    const long long endFrame = Engine::Time::FrameCount();
    EXPECT_EQ(savedAtEnd, (std::vector<std::string>{"1 won"}));
    EXPECT_FALSE(first) << "unloaded at the end of the frame the level ended in";
    ASSERT_TRUE(game.RunUntil([&] { return Player::instance && Player::instance != first; }, 20));
    EXPECT_EQ(Player::instance->GetGameObject().Name(), "Second");
    EXPECT_EQ(Player::instance->m_idx, -1);
    EXPECT_FALSE(Player::instance->m_isActivated);

    ASSERT_TRUE(game.PlayLevels(3, 10000));
    ASSERT_TRUE(game.RunUntil([&] { return trace.Of("level_created").size() == 4u; }, 20));
    std::vector<std::string> created;
    for (const Json& e : trace.Of("level_created")) created.push_back(e["template"]);
    EXPECT_EQ(created, (std::vector<std::string>{"First", "Second", "First", "Second"}));
    const std::vector<Json> destroyed = trace.Of("level_destroyed");
    ASSERT_GE(destroyed.size(), 3u);
    EXPECT_EQ(destroyed[0]["frame"], endFrame);
    EXPECT_EQ(destroyed[0]["template"], "First");
    // From the boot: loading, then per level menu, level start, sub-level start, level complete.
    std::vector<std::string> road = {"Loading"};
    for (int level = 0; level < 3; ++level) road.insert(road.end(), {"Menu", "LevelStart", "SubLevelStart", "LevelComplete"});
    road.insert(road.end(), {"Menu", "LevelStart", "SubLevelStart"});
    EXPECT_EQ(trace.StatesEntered(), road);
}

TEST(ScenarioTest, CoinsAndTheLevelIndexSurviveARestartWithTheSameDataFolder) {
    DataDir data;
    {
        GameOptions options{data.Path()};
        options.levels = {Scenario::PourLevel("Level", 1)};
        options.input = std::make_shared<Autoplay>();
        HeadlessGame game(options);
        ASSERT_TRUE(game.PlayLevels(1, 5000));
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), 10);
    }
    TraceLog trace;
    GameOptions options{data.Path()};
    options.levels = {Scenario::PourLevel("Level", 1)};
    HeadlessGame game(options);
    game.RunFrames(1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), 10);
    EXPECT_EQ(TextsOf(trace, "MainMenu/Coins/CoinsText"), (std::vector<std::string>{"10"}));
    EXPECT_EQ(TextsOf(trace, "MainMenu/LevelText"), (std::vector<std::string>{"Level 2"}));
}

// The game core's record, loaded before the user's, does not read: it starts afresh with its
// text kept aside, and the player goes on from the stored level.
TEST(ScenarioTest, ADamagedGameCoreRecordNeitherResetsNorOverwritesTheUser) {
    DataDir data;
    const std::string gameCoreKey = "Zarvo.Meta.GameCore.DataModel";
    const std::string damaged = R"({"AttemptsCount": "many")";
    {
        std::string error;
        auto store = Engine::PreferenceStore::Open(data.Path(), error);
        ASSERT_NE(store, nullptr) << error;
        store->SetString(gameCoreKey, damaged);
        store->SetString(StorageTesting::kUserKey, R"({"CurrentLevelIndex": {"Value": 3, "HasValue": true}})");
    }
    TraceLog trace;
    HeadlessGame game(Autoplayed(data));
    game.RunFrames(1);
    EXPECT_EQ(TextsOf(trace, "MainMenu/LevelText"), (std::vector<std::string>{"Level 4"}));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(gameCoreKey + ".damaged"), damaged);
    ASSERT_TRUE(game.PlayLevels(1));
    EXPECT_EQ(StorageTesting::StoredUser()["CurrentLevelIndex"]["Value"], 4);
}

// The data folder's store does not open (its file is a folder): the game plays on its
// defaults, the log says once that nothing is saved, with no record error, and the player
// is told once.
TEST(ScenarioTest, AStoreThatDoesNotOpenPlaysOnAndSaysOnceThatProgressIsNotSaved) {
    DataDir data;
    std::filesystem::create_directories(data.Path() / "prefs.db");
    Engine::LogCapture log;
    TraceLog trace;
    {
        HeadlessGame game(Autoplayed(data));
        ASSERT_TRUE(game.PlayLevels(2));
        EXPECT_EQ(TextsOf(trace, "MainMenu/LevelText"), (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));
    }
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == Engine::LogLevel::Error) errors.push_back(line.message);
    }
    ASSERT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_TRUE(errors.front().starts_with("Progress and preferences are not saved this run: ")) << errors.front();
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "No data folder"));
    ExpectToldOnce(trace);
}

// The disk fills up between two levels: the writes fail, the player is told once, the game
// keeps its values, and once there is room again the next write stores them all.
TEST(ScenarioTest, AFullDiskIsToldOnceAndWhatItKeptIsStoredOnceThereIsRoom) {
    DataDir data;
    {
        StorageTesting::SmallDisk disk;
        TraceLog trace;
        HeadlessGame game(Autoplayed(data));
        ASSERT_TRUE(game.PlayLevels(1));
        EXPECT_TRUE(trace.Of("progress_unsaved").empty());
        disk.Fill();
        ASSERT_TRUE(game.PlayLevels(3));
        EXPECT_NE(Engine::PlayerPrefs::UnsavedReason(), "");
        ExpectToldOnce(trace);
        const auto told = trace.Of("progress_unsaved");
        ASSERT_FALSE(told.empty());
        EXPECT_NE(told.front()["reason"].get<std::string>().find("full"), std::string::npos) << told.front();
        disk.Free();
        ASSERT_TRUE(game.PlayLevels(4));
        EXPECT_EQ(Engine::PlayerPrefs::UnsavedReason(), "");
        ExpectToldOnce(trace);  // still once
    }
    std::string error;
    auto store = Engine::PreferenceStore::Open(data.Path(), error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->GetInt("CoinsCnt"), 10 + 20 + 30 + 40);
    EXPECT_EQ(store->GetInt("CoinsPaidLevel"), 3);
}

// A store written before the user's record held the level index: the index moves into the
// user once, and the level scene's coins stay where they were.
TEST(ScenarioTest, AStoreOfTheEarlierGameCarriesItsLevelIndexIntoTheUserAndKeepsItsCoins) {
    DataDir data;
    {
        std::string error;
        auto store = Engine::PreferenceStore::Open(data.Path(), error);
        ASSERT_NE(store, nullptr) << error;
        store->SetInts({{"CoinsCnt", 60}, {"CoinsPaidLevel", 2}, {"CurrentLevelIndex", 3}});
    }
    for (int launch = 0; launch < 2; ++launch) {
        TraceLog trace;
        GameOptions options{data.Path()};
        options.input = std::make_shared<Autoplay>();
        HeadlessGame game(options);
        game.RunFrames(1);
        const std::string level = "Level " + std::to_string(4 + launch);
        EXPECT_EQ(TextsOf(trace, "MainMenu/LevelText"), (std::vector<std::string>{level})) << launch;
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey("CurrentLevelIndex")) << launch;
        ASSERT_TRUE(game.PlayLevels(1)) << launch;
        EXPECT_EQ(StorageTesting::StoredUser()["CurrentLevelIndex"]["Value"], 4 + launch) << launch;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), launch == 0 ? 100 : 150) << launch;
    }
}

// The end screen pays before the level index is saved on continue: a quit there replays the
// level at the next launch, whose end screen shows the coins again but pays nothing more.
TEST(ScenarioTest, ALevelQuitOnItsEndScreenIsPaidOnce) {
    DataDir data;
    for (int launch = 0; launch < 2; ++launch) {
        GameOptions options{data.Path()};
        options.levels = {Scenario::PourLevel("Level", 1)};
        options.input = std::make_shared<Autoplay>();
        HeadlessGame game(options);
        ASSERT_TRUE(game.RunUntil(EndScreenShown, 5000)) << "launch " << launch;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), 10) << "launch " << launch;
    }
    // The next level is paid as usual.
    GameOptions options{data.Path()};
    options.levels = {Scenario::PourLevel("Level", 1)};
    options.input = std::make_shared<Autoplay>();
    HeadlessGame game(options);
    ASSERT_TRUE(game.PlayLevels(1, 5000));
    ASSERT_TRUE(game.RunUntil(EndScreenShown, 5000));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), 30);
}

// The shipped levels, played by the autoplayer: pours, paint and wash drawings, stacked
// pours, the tutorial, five chapters.
TEST(ScenarioTest, TheShippedLevelsPlayThroughAndCreditTheirCoins) {
    DataDir data;
    TraceLog trace;
    GameOptions options{data.Path()};
    options.input = std::make_shared<Autoplay>();
    HeadlessGame game(options);
    // Which tutorial hands were seen on which level (index into levels ended so far).
    std::vector<std::set<std::string>> hands(7);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const CustomUIManager* hud = CustomUIManager::instance.Get();
            auto& seen = hands[static_cast<std::size_t>(game.LevelsEnded())];
            for (const auto* hand : {&hud->m_handTapTutor, &hud->m_handDrawTutor, &hud->m_handDrawTutor2}) {
                if (*hand && (*hand)->ActiveSelf()) seen.insert((*hand)->Name());
            }
            return game.LevelsEnded() >= 6;
        },
        40000))
        << "levels ended: " << game.LevelsEnded();
    EXPECT_EQ(hands[0], (std::set<std::string>{"HandTapTutor", "HandDrawTutor", "HandDrawTutor2"}));
    for (std::size_t level = 1; level < 6; ++level) EXPECT_TRUE(hands[level].empty()) << "level " << level + 1;

    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CoinsCnt"), 210);
    EXPECT_EQ(TextsOf(trace, "EndScreen/CoinsEnd"), (std::vector<std::string>{"10", "20", "30", "40", "50", "60"}));
    // Step numbers run 1..n within each level.
    std::vector<int> steps;
    for (const Json& e : trace.Of("analytics")) {
        if (e["name"] == "game_complete_step") steps.push_back(e["parameters"]["step_number"]);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 1, 1, 2, 1, 2, 1, 1, 2, 3, 4, 5}));
    std::vector<std::string> kinds;
    for (const Json& e : trace.Of("chapter_close")) kinds.push_back(e["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"pour", "draw", "draw", "pour", "pour", "draw", "pour", "pour", "draw",
                                               "pour", "pour", "pour", "draw", "draw"}));
    EXPECT_EQ(trace.Ads("show_interstitial", "after_step").size(), 2u);
    EXPECT_EQ(trace.Ads("show_interstitial", "after_result_screen").size(), 6u);
}

}  // namespace

namespace {

// The praise word pops up and has faded out before a quick continue reaches the next start
// A tap on a panel over the start screen is the panel's: only the tap after it has gone starts.
TEST(ScenarioTest, ATapOnAShownPanelDoesNotAlsoStartTheLevel) {
    DataDir data;
    GameOptions options{data.Path()};
    options.levels = {Scenario::PourLevel("Level", 1)};
    HeadlessGame game(options);
    ASSERT_TRUE(game.RunUntil([] { return static_cast<bool>(Player::instance); }, 30));
    const auto ui = game.Container().Resolve<UIManager>();
    const std::string board(Meta::UI::UIPanels::ConfirmPopup);
    ui->ShowPanel(board, nullptr, nullptr, {}, false);
    ASSERT_TRUE(game.RunUntil([&] { return ui->IsShow(board); }, 120));
    const Engine::Vector2 centre{540, 960};  // on the board's card, off its button
    const long long now = Engine::Time::FrameCount();
    game.Runtime().SetInputBackend(Scenario::Script(Json::array(
        {Event(now + 1, "down", centre), Event(now + 2, "up", centre)})));
    game.RunFrames(4);
    EXPECT_FALSE(Player::instance->m_isActivated);
    ui->HidePanel(board);
    ASSERT_TRUE(game.RunUntil([&] { return ui->TryGetPanel(board) == nullptr; }, 120));
    const long long later = Engine::Time::FrameCount();
    game.Runtime().SetInputBackend(Scenario::Script(Json::array(
        {Event(later + 1, "down", centre), Event(later + 2, "up", centre)})));
    game.RunFrames(4);
    EXPECT_TRUE(Player::instance->m_isActivated);
}

// screen (the end screen lasts about 0.8 s in autoplay), so it never carries over.
TEST(ScenarioTest, ThePraiseWordHasFadedWithinASecond) {
    DataDir data;
    HeadlessGame game({.dataDir = data.Path()});
    game.RunFrames(2);
    CustomUIManager* hud = CustomUIManager::instance.Get();
    ASSERT_NE(hud, nullptr);
    hud->PlayPerfectText();
    auto alphaOfCopies = [&] {
        std::vector<float> alphas;
        for (const auto& child : hud->GetGameObject().Children()) {
            auto* text = child->GetComponent<Engine::UI::Text>();
            if (child->Name() == "PerfectText" && child->ActiveSelf() && text != nullptr) {
                alphas.push_back(text->GetColor().a);
            }
        }
        return alphas;
    };
    game.RunFrames(15);  // 0.25 s: fully shown
    EXPECT_EQ(alphaOfCopies(), std::vector<float>{1.0f});
    game.RunFrames(40);  // 0.92 s
    EXPECT_EQ(alphaOfCopies(), std::vector<float>{0.0f});
}

}  // namespace
