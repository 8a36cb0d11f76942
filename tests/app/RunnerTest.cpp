// A headless run of the game, seen through its trace.
#include "app/Runner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kDir = std::filesystem::path(SANDART_TEST_BINARY_DIR) / "headless-runner";

std::vector<nlohmann::json> TraceOf(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(Runner, ARemoteConfigFileIsAppliedAtBootBeforeTheScenesLoad) {
    std::filesystem::remove_all(kDir);
    std::filesystem::create_directories(kDir);
    const std::filesystem::path document = kDir / "remote.json";
    std::ofstream(document)
        << R"({"interstitial_timeout": 45, "levels_config_list": [{"level_id": "Level2", "sublevel_ids": ["Level2"]}]})";
    App::RunOptions options;
    options.headless = true;
    options.frames = 2;
    options.dataDir = (kDir / "data").string();
    options.traceFile = (kDir / "trace.jsonl").string();
    options.remoteConfigFile = document.string();
    ASSERT_EQ(App::Run(options), 0);

    std::vector<std::string> types;
    std::vector<nlohmann::json> applied;
    for (const auto& event : TraceOf(options.traceFile)) {
        types.push_back(event["type"]);
        if (event["type"] == "remote_config") applied.push_back(event);
    }
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["source"], "file");
    const auto scene = std::find(types.begin(), types.end(), "scene_loaded");
    ASSERT_NE(scene, types.end());
    EXPECT_LT(std::find(types.begin(), types.end(), "remote_config"), scene);
    // The level order, a service of the level scene module, takes its list; no config of the
    // game has the ad time-out yet.
    EXPECT_EQ(applied[0]["configs"],
              nlohmann::json::parse(R"([{"config": "LevelsConfig", "keys": ["levels_config_list"], "type": "LevelsConfig"}])"));
    EXPECT_EQ(applied[0]["unused"], (nlohmann::json{"interstitial_timeout"}));
    EXPECT_FALSE(std::filesystem::exists(kDir / "data" / "remote_config.json"));  // a file is not kept
}

// A list the game could not play (here a level without sub-levels) is refused, whether it
// comes from a file or is the document kept from a fetch, and the shipped levels are played.
TEST(Runner, AnUnplayableRemoteLevelListIsRefusedAndTheShippedLevelsArePlayed) {
    const std::string document = R"({"levels_config_list": [{"level_id": "Level1", "repeat_level": true, "sublevel_ids": []}]})";
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "file");
        std::filesystem::remove_all(kDir);
        std::filesystem::create_directories(kDir / "data");
        App::RunOptions options;
        options.headless = true;
        options.autoplay = true;
        options.levels = 1;
        options.dataDir = (kDir / "data").string();
        options.traceFile = (kDir / "trace.jsonl").string();
        const std::filesystem::path file = kept ? kDir / "data" / "remote_config.json" : kDir / "remote.json";
        std::ofstream(file) << document;
        if (!kept) options.remoteConfigFile = file.string();
        ASSERT_EQ(App::Run(options), 0);

        std::vector<std::string> played;
        for (const auto& event : TraceOf(options.traceFile)) {
            if (event["type"] == "level_created") played.push_back(event["template"]);
            EXPECT_NE(event["type"], "remote_config") << "nothing of the document was applied";
        }
        EXPECT_EQ(played, std::vector<std::string>{"Level1"});
    }
}

}  // namespace
