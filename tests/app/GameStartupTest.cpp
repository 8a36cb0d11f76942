// The boot of a run up to its first scene: a level file played alone, a broken one refused.
// With the app's tests, which link the gameplay a level template needs.
#include "shell/GameStartup.h"

#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/LevelsConfigAddressable.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The folder of the running test; ctest runs the tests side by side.
std::filesystem::path Dir() {
    return std::filesystem::path(SANDART_TEST_BINARY_DIR) / "game-startup" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

Zarvo::Shell::GameStartupOptions OptionsFor(const std::filesystem::path& levelFile) {
    Zarvo::Shell::GameStartupOptions options;
    options.assetsDir = SANDART_ASSETS_DIR;
    options.dataDir = Dir() / "data";
    options.fixedFrameDelta = 1.0 / 60.0;
    options.levelFile = levelFile;
    return options;
}

TEST(GameStartup, ALevelFileBecomesTheWholeLevelOrderAndTheBootRuns) {
    std::filesystem::remove_all(Dir());
    Zarvo::Shell::GameStartup game(OptionsFor(std::filesystem::path(SANDART_ASSETS_DIR) / "levels" / "Level2.json"));
    ASSERT_EQ(game.Error(), "");
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(game.LevelCount(), 1u);
    for (int frame = 0; frame < 600 && !game.IsBooted(); ++frame) game.Runtime().Frame();
    EXPECT_TRUE(game.IsBooted());
}

TEST(GameStartup, ABrokenLevelFileIsRefusedWithItsProblemsBeforeTheBoot) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    const std::filesystem::path broken = Dir() / "broken.json";
    std::ofstream(broken) << R"({"schema": 1, "kind": "prefab", "root": )";
    Zarvo::Shell::GameStartup game(OptionsFor(broken));
    EXPECT_NE(game.Error().find("broken.json"), std::string::npos) << game.Error();
}

// A remote level list is taken only when the game can play it from the stored level index;
// otherwise the whole document is refused in one line and the shipped six levels stay.
TEST(GameStartup, ARemoteLevelListIsTakenOnlyWhenTheGameCanPlayIt) {
    const std::string once = R"({"level_id": "A", "repeat_level": false, "sublevel_ids": ["Level1"]},
                                {"level_id": "B", "repeat_level": false, "sublevel_ids": ["Level2"]})";
    const struct {
        std::string list;
        int storedIndex;
        std::optional<std::size_t> taken;  // the levels it gives; none: refused, saying `why`
        std::string why;
    } cases[] = {
        {R"([{"level_id": "A", "repeat_level": true, "sublevel_ids": []}])", 0, {}, "[0].sublevel_ids: lists no sub-level"},
        {R"([{"level_id": "A"}])", 0, {}, "[0].sublevel_ids: lists no sub-level"},
        {"[]", 0, {}, "lists no level"},
        {R"([{"level_id": "A", "sublevel_ids": ["Level1", "Nope"]}])", 0, {}, "[0].sublevel_ids[1]: no level is named \"Nope\""},
        {R"([{"level_id": "A", "sublevel_ids": ["../Level2"]}])", 0, {}, "\"../Level2\" is a path"},
        {R"([{"level_id": "A", "sublevel_ids": ["Ghost"]}])", 0, {}, "\"Ghost\" is no level template in the catalogue"},
        {"[" + once + "]", 2, {}, "no level for the level index 2: the list is exhausted and none of its levels repeats"},
        {"[" + once + "]", 1, 2, ""},
        {"[" + once + R"(, {"level_id": "C", "sublevel_ids": ["Level3"]}])", 7, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list + " from the level index " + std::to_string(c.storedIndex));
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        Zarvo::Shell::GameStartupOptions options = OptionsFor({});
        options.remoteConfigFile = Dir() / "remote.json";
        std::ofstream(options.remoteConfigFile) << R"({"interstitial_timeout": 5, "levels_config_list": )" << c.list << "}";
        Zarvo::Shell::GameStartup game(options);
        ASSERT_EQ(game.Error(), "");
        Engine::PlayerPrefs::SetString("Zarvo.Meta.Core.Model.User.User",
                                       R"({"CurrentLevelIndex": {"Value": )" + std::to_string(c.storedIndex) + "}}");
        // A level id whose asset the catalogue does not hold.
        auto config = game.Root().Container().Resolve<Zarvo::Meta::GameCore::GameCoreConfig>();
        config->LevelsConfigAddressable()->LevelInfos.push_back({"Ghost", true});
        config->LevelsConfigAddressable()->Levels.push_back({"0123456789abcdef0123456789abcdef"});

        Engine::LogCapture log;
        ASSERT_TRUE(game.Boot());
        EXPECT_EQ(game.LevelCount(), c.taken.value_or(6));
        if (c.taken) {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
            continue;
        }
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
        const std::string& line = log.Lines().back().message;
        EXPECT_NE(line.find("\"levels_config_list\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
}

}  // namespace
