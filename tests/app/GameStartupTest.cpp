// The boot of a run up to its first scene: a level file played alone, a broken one refused,
// and what the boot needs of its content checked before a run and named when a run lacks it.
// With the app's tests, which link the gameplay a level template needs.
#include "shell/GameStartup.h"

#include "app/Runner.h"
#include "platform/data/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// A folder of the test's own, as ctest runs the tests side by side.
std::filesystem::path FolderOf(const char* test) {
    return std::filesystem::path(SANDART_TEST_BINARY_DIR) / "game-startup" / test;
}

Zarvo::Shell::GameStartupOptions OptionsFor(const std::filesystem::path& dir, const std::filesystem::path& levelFile) {
    Zarvo::Shell::GameStartupOptions options;
    options.assetsDir = SANDART_ASSETS_DIR;
    options.dataDir = dir / "data";
    options.fixedFrameDelta = 1.0 / 60.0;
    options.levelFile = levelFile;
    return options;
}

TEST(GameStartup, ALevelFileBecomesTheWholeLevelOrderAndTheBootRuns) {
    const std::filesystem::path dir = FolderOf("level-file");
    std::filesystem::remove_all(dir);
    Zarvo::Shell::GameStartup game(OptionsFor(dir, std::filesystem::path(SANDART_ASSETS_DIR) / "levels" / "Level2.json"));
    ASSERT_EQ(game.Error(), "");
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(game.LevelCount(), 1u);
    for (int frame = 0; frame < 600 && !game.IsBooted(); ++frame) game.Runtime().Frame();
    EXPECT_TRUE(game.IsBooted());
}

TEST(GameStartup, ABrokenLevelFileIsRefusedWithItsProblemsBeforeTheBoot) {
    const std::filesystem::path dir = FolderOf("broken-level-file");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path broken = dir / "broken.json";
    std::ofstream(broken) << R"({"schema": 1, "kind": "prefab", "root": )";
    Zarvo::Shell::GameStartup game(OptionsFor(dir, broken));
    EXPECT_NE(game.Error().find("broken.json"), std::string::npos) << game.Error();
}

// A copy of the shipped content without something the boot needs: the content check says
// so, and a headless run stops at once with the reason instead of idling to its frame limit.
TEST(GameStartup, WhatTheBootNeedsIsCheckedUpFrontAndARunWithoutItStopsNamingIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& assets)> remove;
        std::string checked;  // what the content check says
        std::string stopped;  // what the boot says when it stops
    };
    const std::vector<Case> cases = {
        {"no LoaderConfigs", [](const fs::path& assets) { fs::remove(assets / "resources" / "LoaderConfigs.json"); },
         "/resources/LoaderConfigs.json: no such file; the boot installs the modules from this LoaderConfigs asset",
         "no ModulesController is bound"},
        {"LoaderConfigs of another type",
         [](const fs::path& assets) {
             fs::copy_file(assets / "resources" / "RemoteConfigSettings.json", assets / "resources" / "LoaderConfigs.json",
                           fs::copy_options::overwrite_existing);
         },
         "/resources/LoaderConfigs.json: holds a RemoteConfigSettings, not the LoaderConfigs asset",
         "no ModulesController is bound"},
        {"a boot scene without its controller",
         [](const fs::path& assets) {
             const fs::path file = assets / "scenes" / "Boot.json";
             nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
             scene["objects"][0]["components"] = nlohmann::json::array();
             std::ofstream(file) << scene.dump(2);
         },
         "/scenes/Boot.json: the boot scene (build index 0) holds no LoadingController",
         "the boot scene 'Boot' holds no LoadingController to run it"},
    };
    // A folder of its own: the tests above clear theirs, maybe while this one runs.
    const fs::path dir = fs::path(SANDART_TEST_BINARY_DIR) / "boot-needs";
    EXPECT_TRUE(Zarvo::Shell::GameStartup::CheckBootContent(SANDART_ASSETS_DIR).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        const fs::path assets = dir / "assets";
        fs::create_directories(dir);
        fs::copy(SANDART_ASSETS_DIR, assets, fs::copy_options::recursive);
        c.remove(assets);

        const std::vector<std::string> problems = Zarvo::Shell::GameStartup::CheckBootContent(assets);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.checked), std::string::npos) << problems[0];
        App::RunOptions check;
        check.validateAssets = true;
        check.assetsDir = assets.string();
        EXPECT_EQ(App::Run(check), 1);

        App::RunOptions run;
        run.headless = true;
        run.assetsDir = assets.string();
        run.dataDir = (dir / "data").string();
        run.traceFile = (dir / "trace.jsonl").string();
        Engine::LogCapture log;
        EXPECT_EQ(App::Run(run), 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The boot cannot go on: ")) << c.stopped;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.stopped));
        // Stopped when the boot found it could not go on: after the splash at the latest.
        std::ifstream trace(run.traceFile);
        std::string line;
        for (std::string next; std::getline(trace, next);) line = next;
        const nlohmann::json end = nlohmann::json::parse(line);
        EXPECT_EQ(end["type"], "run_end");
        EXPECT_LT(end["frames"].get<long long>(), 300);
    }
    fs::remove_all(dir);
}

}  // namespace
