// --show-panel: after the boot, which then plays no splash, a catalogued panel shows through
// the UI manager, drawn above the game; an id that names no template ends the run with the
// reason. The coins panel so shown takes the coins actions' flights.
#include "app/Runner.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIPanel.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A panel type with nothing of its own, so that what the test sees comes from UIPanel and the
// content written below.
class ShowPanelTestPanel : public UIPanel {};
// The initialiser runs the registration when the program's statics are set up, before a test reads
// the panel's JSON. The string has to equal the component's "type" there, and the base tells the
// registry that this is a UIPanel.
const bool registered = Reflect::Register<ShowPanelTestPanel>("ShowPanelTestPanel").Base<UIPanel>();

// One folder per test: ctest runs them side by side.
std::filesystem::path DirOf(const std::string& test) {
    // Two tests must not pass the same name, because Options empties the folder it is given.
    return std::filesystem::path(SANDART_TEST_BINARY_DIR) / "show-panel" / test;
}
// Written into the copied catalogue and passed as showPanel; the two uses must agree for the panel
// to be found.
constexpr const char* kPanel = "5e1f0c0ffee0000000000000000000a1";
constexpr const char* kController = "65149910390e64ebabcabfa0b5fe3c15";  // Animator/ui_panel_controller

// A dimmed screen with a card that slides in from the left, written into a copy of the content.
std::filesystem::path AssetsWithTestPanel(const std::filesystem::path& dir) {
    // The copy has no overwrite option and throws if a file is already there, so call Options on
    // the same folder first, which clears it. Working on a copy leaves the source catalogue as it
    // was.
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::copy(SANDART_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(assets / "panels");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything reads it. The panel's m_animators entry names its animator by {"ref": 11},
    // which is the "id" of the Animator on Holder; change both together. The raw string is split
    // once to insert the controller's guid.
    std::ofstream(assets / "panels" / "TestPanel.json") << R"({"schema": 1, "kind": "prefab", "root": {
        "name": "TestPanel",
        "transform": {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
        "components": [{"type": "ShowPanelTestPanel", "fields": {"m_animators": [{"m_animator": {"ref": 11}, "m_showConfig": {"m_horizontalAlign": 1}}]}}],
        "children": [
          {"name": "Dim", "transform": {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
           "components": [{"type": "Image", "fields": {"m_color": [0, 0, 0, 0.5]}}]},
          {"name": "Holder", "transform": {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
           "components": [{"type": "Animator", "id": 11, "fields": {"m_controller": {"guid": ")" +
                                                                std::string(kController) + R"("}}}],
           "children": [
             {"name": "Card", "transform": {"type": "RectTransform", "fields": {"m_sizeDelta": [800, 500]}},
              "components": [{"type": "Image", "fields": {"m_color": "#F2C14E"}}],
              "children": [{"name": "Caption", "transform": {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
                            "components": [{"type": "Text", "fields": {"m_text": "Test panel", "m_fontSize": 96, "m_alignment": "MiddleCenter", "m_color": "#4A3B2C"}}]}]}]}]}})";
    std::ifstream in(assets / "catalog.json");
    nlohmann::json catalog = nlohmann::json::parse(in);
    // Closed here because the same path is opened again for writing below, which truncates it.
    in.close();
    catalog["assets"].push_back({{"guid", kPanel}, {"address", "Panel/TestPanel"}, {"type", "prefab"}, {"path", "panels/TestPanel.json"}});
    std::ofstream(assets / "catalog.json") << catalog.dump(2);
    return assets;
}

// Empties the test's folder, so a trace or save from an earlier run cannot satisfy a check.
// Anything else a test puts in that folder has to be written after this call.
App::RunOptions Options(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    App::RunOptions options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    options.traceFile = (dir / "trace.jsonl").string();
    return options;
}

TEST(ShowPanel, ACataloguedPanelShowsThroughTheUiManagerAboveTheGame) {
    const std::filesystem::path dir = DirOf("catalogued");
    App::RunOptions options = Options(dir);
    options.assetsDir = AssetsWithTestPanel(dir).string();
    options.showPanel = kPanel;
    options.frames = 300;
    options.screenshotDir = (dir / "shots").string();
    // The screenshot is of the last of the 300 frames, which leaves the slide-in time to finish;
    // the file name read below carries the same number.
    options.screenshotAt = {300};
    ASSERT_EQ(App::Run(options), 0);

    std::vector<std::string> steps;
    std::ifstream trace(options.traceFile);
    for (std::string line; std::getline(trace, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // Operations and states go into one list in the order they were traced, so the check
        // covers how the two kinds interleave: the state "showing" has to fall between "started"
        // and "done".
        if (event["type"] == "ui_panel_operation") steps.push_back(std::string(event["operation"]) + " " + std::string(event["phase"]));
        if (event["type"] == "ui_panel_state") steps.push_back(std::string(event["state"]) + " " + std::string(event["object"]));
    }
    EXPECT_THAT(steps, testing::ElementsAre("show queued", "show started", "showing UiInstaller/UIManager/PanelsRoot/TestPanel",
                                            "show UiInstaller/UIManager/PanelsRoot/TestPanel", "show done"));

    // The card rests in the middle of the screen, over the dimmed game.
    Engine::ImageData shot;
    std::string error;
    ASSERT_TRUE(Engine::ImageFile::ReadPng(dir / "shots" / "frame_000300.png", shot, error)) << error;
    // Pixels lie row by row, so the index is row times width plus column. The sample is taken 200
    // rows from the centre because the caption is centred on the card and could colour a pixel in
    // the middle.
    const Engine::Color32 card = shot.pixels[static_cast<std::size_t>(shot.height / 2 - 200) * shot.width + shot.width / 2];
    EXPECT_EQ(card.r, 0xF2);
    EXPECT_EQ(card.g, 0xC1);
    EXPECT_EQ(card.b, 0x4E);
}

TEST(ShowPanel, TheCoinsPanelShowsBeforeItsActionsAndTheirCoinsAndItemsReachItsCounter) {
    App::RunOptions options = Options(DirOf("coins"));
    // The assets folder stays at its default here, so this id has to be in that catalogue; no test
    // panel is written.
    options.showPanel = "15d617a8cbbb645e5bd1aa43a77f8057";
    options.frames = 200;
    std::string error;
    for (const char* step : {"UI/CoinsTestValue@60", "UI/FlyItemsToCoins@60"}) {
        options.debugSteps.push_back(App::DebugStep::Parse(step, error).value());
    }
    ASSERT_EQ(App::Run(options), 0);

    long long shownAt = -1;
    std::vector<double> landed;
    std::vector<std::string> items;
    std::ifstream trace(options.traceFile);
    for (std::string line; std::getline(trace, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // Keeps the first show only. The starting -1 means none was seen, which the check for at
        // least 0 then catches.
        if (event["type"] == "ui_panel_state" && event["state"] == "show" && shownAt < 0) shownAt = event["frame"];
        if (event["type"] == "coins_flight" && event["phase"] == "land") landed.push_back(event["value"]);
        if (event["type"] != "fly_items") continue;
        const std::string phase = event["phase"];
        // The count is added only where the event has one, which gives "play 8" for the start but
        // a bare "first" and "last".
        items.push_back(event.contains("count") ? phase + " " + std::to_string(int(event["count"])) : phase);
    }
    // Shown by --show-panel, not by the first action: no splash held the boot back.
    EXPECT_GE(shownAt, 0);
    // Both actions are set for 60, so a panel shown earlier cannot have been opened by them.
    EXPECT_LT(shownAt, 60);
    ASSERT_EQ(landed.size(), 10u);
    // The values are running totals: ten landings of 2 make 20, but from the first to the last
    // there are nine steps, 9 * 2 = 18.
    EXPECT_EQ(landed.back(), landed.front() + 18.0);  // the test value of 20, two coins a share
    EXPECT_THAT(items, testing::ElementsAre("play 8", "first", "last"));
}

TEST(ShowPanel, AnIdThatNamesNoTemplateEndsTheRun) {
    App::RunOptions options = Options(DirOf("uncatalogued"));
    options.frames = 2;
    options.showPanel = "00000000000000000000000000000001";
    // Capture starts before the run, since the reason is printed during it, and ends when the text
    // is fetched below.
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::Run(options), 1);
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("--show-panel: '00000000000000000000000000000001' names no template in the catalogue"));
}

}  // namespace
