// The boot of a run up to its first scene: a level file played alone, a broken one refused.
// With the app's tests, which link the gameplay a level template needs.
#include "shell/GameStartup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const std::filesystem::path kDir = std::filesystem::path(SANDART_TEST_BINARY_DIR) / "game-startup";

Zarvo::Shell::GameStartupOptions OptionsFor(const std::filesystem::path& levelFile) {
    Zarvo::Shell::GameStartupOptions options;
    options.assetsDir = SANDART_ASSETS_DIR;
    options.dataDir = kDir / "data";
    options.fixedFrameDelta = 1.0 / 60.0;
    options.levelFile = levelFile;
    return options;
}

TEST(GameStartup, ALevelFileBecomesTheWholeLevelOrderAndTheBootRuns) {
    std::filesystem::remove_all(kDir);
    Zarvo::Shell::GameStartup game(OptionsFor(std::filesystem::path(SANDART_ASSETS_DIR) / "levels" / "Level2.json"));
    ASSERT_EQ(game.Error(), "");
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(game.LevelCount(), 1u);
    for (int frame = 0; frame < 600 && !game.IsBooted(); ++frame) game.Runtime().Frame();
    EXPECT_TRUE(game.IsBooted());
}

TEST(GameStartup, ABrokenLevelFileIsRefusedWithItsProblemsBeforeTheBoot) {
    std::filesystem::remove_all(kDir);
    std::filesystem::create_directories(kDir);
    const std::filesystem::path broken = kDir / "broken.json";
    std::ofstream(broken) << R"({"schema": 1, "kind": "prefab", "root": )";
    Zarvo::Shell::GameStartup game(OptionsFor(broken));
    EXPECT_NE(game.Error().find("broken.json"), std::string::npos) << game.Error();
}

}  // namespace
