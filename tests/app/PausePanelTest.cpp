// The pause panel in a headless run of the game: Esc and the application going to the
// background open it, its buttons act through the UI manager, the level's time stands still
// while it is up, and quitting from it keeps the level in progress for the next launch.
#include "app/Runner.h"
#include "ui/UIPanels.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kPause(Meta::UI::UIPanels::PausePanel);

// The buttons' centres on the 1080x1920 view (origin bottom left).
const std::string kResume = R"("x": 540, "y": 1184)";
const std::string kSound = R"("x": 540, "y": 982)";
const std::string kLanguage = R"("x": 540, "y": 781)";
const std::string kQuit = R"("x": 540, "y": 579)";
const std::string kMiddle = R"("x": 540, "y": 960)";

std::filesystem::path Dir() {
    return std::filesystem::path(SANDART_TEST_BINARY_DIR) / "pause-panel" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::vector<nlohmann::json> TraceOf(const std::string& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

std::string Key(int frame, const char* key) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "type": "key_down", "key": ")" + key + R"("}, {"frame": )" +
           std::to_string(frame + 1) + R"(, "type": "key_up", "key": ")" + key + R"("})";
}
std::string Press(int frame, const std::string& at) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "type": "down", )" + at + R"(}, {"frame": )" +
           std::to_string(frame + 1) + R"(, "type": "up", )" + at + "}";
}
std::string Event(int frame, const char* type) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "type": ")" + type + R"("})";
}

// A headless run of the test's player data playing `events`.
App::RunOptions Scripted(const std::string& name, const std::vector<std::string>& events) {
    std::string script = "[";
    for (const std::string& event : events) script += (script.size() > 1 ? ", " : "") + event;
    std::ofstream(Dir() / (name + ".json")) << script << "]";
    App::RunOptions options;
    options.headless = true;
    options.inputScript = (Dir() / (name + ".json")).string();
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / (name + ".jsonl")).string();
    return options;
}

class PausePanelTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
    }
};

// The boot takes about 160 frames; the level's start screen is up by frame 200.
TEST_F(PausePanelTest, ItsButtonsActThroughTheUiManagerWhileTheLevelsTimeStandsStill) {
    App::RunOptions options =
        Scripted("buttons", {Key(200, "Escape"), Press(210, kSound), Press(220, kLanguage), Press(230, kResume),
                             Event(240, "pause"), Event(250, "resume"), Key(260, "Escape")});
    options.frames = 280;
    ASSERT_EQ(App::Run(options), 0);

    std::vector<std::string> steps;
    std::vector<nlohmann::json> sets;
    for (const nlohmann::json& event : TraceOf(options.traceFile)) {
        if (event["type"] == "ui_panel_operation" && event["panel"] == kPause && event["phase"] == "done") {
            steps.push_back(std::string(event["operation"]) + " " + std::to_string(event["frame"].get<int>()));
        }
        if (event["type"] == "pref_set" && event["frame"] > 200) sets.push_back(event);
    }
    // Esc opens it (its template loads first) and closes it again; the background opens it and
    // coming back leaves it up.
    EXPECT_THAT(steps, testing::ElementsAre("show 204", "hide 233", "show 244", "hide 262"));

    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0]["key"], "IsSoundActive");
    EXPECT_EQ(sets[0]["value"], 0);
    EXPECT_EQ(sets[1]["key"], "Localization.Language");
    EXPECT_EQ(sets[1]["value"], "French");
    EXPECT_EQ(sets[2]["key"], "Localization.LanguageCode");
    // Ten frames apart, the same game time.
    EXPECT_EQ(sets[0]["frame"], 211);
    EXPECT_EQ(sets[1]["frame"], 221);
    EXPECT_EQ(sets[0]["time"], sets[1]["time"]);
}

// An ad pauses the application while it plays; the level goes on once it has gone, so
// autoplay gets through levels with ads between them.
TEST_F(PausePanelTest, AnAdInFrontOpensNoPausePanel) {
    App::RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 2;
    options.frames = 4000;  // the two levels take about 2400
    options.adScriptFile = std::string(SANDART_TEST_SOURCE_DIR) + "/../docs/ad-script-example.json";
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / "trace.jsonl").string();
    App::Run(options);

    const std::vector<nlohmann::json> trace = TraceOf(options.traceFile);
    int pauses = 0;
    for (const nlohmann::json& event : trace) {
        if (event["type"] == "application_pause" && event["paused"] == true) ++pauses;
        EXPECT_FALSE(event["type"] == "ui_panel_operation" && event["panel"] == kPause) << event.dump();
    }
    EXPECT_GT(pauses, 0) << "an ad played";
    ASSERT_EQ(trace.back()["type"], "run_end");
    EXPECT_EQ(trace.back()["levels"], 2);
}

TEST_F(PausePanelTest, QuittingFromItKeepsTheLevelInProgressForTheNextLaunch) {
    // The first level won: the second is the one in progress.
    App::RunOptions first;
    first.headless = true;
    first.autoplay = true;
    first.levels = 1;
    first.dataDir = (Dir() / "data").string();
    ASSERT_EQ(App::Run(first), 0);

    // Started, poured into, then quit from the panel.
    App::RunOptions quit = Scripted("quit", {Press(200, kMiddle), R"({"frame": 260, "type": "down", )" + kMiddle + "}",
                                             R"({"frame": 320, "type": "up", )" + kMiddle + "}", Key(340, "Escape"),
                                             Press(350, kQuit)});
    quit.frames = 2000;
    ASSERT_EQ(App::Run(quit), 0);
    const std::vector<nlohmann::json> quitTrace = TraceOf(quit.traceFile);
    ASSERT_EQ(quitTrace.back()["type"], "run_end");
    EXPECT_EQ(quitTrace.back()["frames"], 351) << "the run ends in the frame of the release";
    EXPECT_EQ(quitTrace.back()["levels"], 0);

    App::RunOptions next = Scripted("next", {});
    next.frames = 200;
    ASSERT_EQ(App::Run(next), 0);
    std::vector<std::string> levelTexts;
    for (const nlohmann::json& event : TraceOf(next.traceFile)) {
        if (event["type"] == "ui_text" && event["object"] == "HUD/MainMenu/LevelText") {
            levelTexts.push_back(event["text"]);
        }
    }
    EXPECT_THAT(levelTexts, testing::ElementsAre("Level 2"));
}

}  // namespace
