// A headless run of the game, seen through its trace.
#include "app/Runner.h"

#include "app/DebugStep.h"

#include "platform/audio/AudioClip.h"
#include "platform/data/Debug.h"
#include "platform/web/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The folder of the running test; ctest runs the tests side by side.
std::filesystem::path Dir() {
    return std::filesystem::path(SANDART_TEST_BINARY_DIR) / "headless-runner" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::vector<nlohmann::json> TraceOf(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

// A headless autoplay of `levels` levels on the test's player data, traced.
App::RunOptions Autoplay(int levels) {
    App::RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / "trace.jsonl").string();
    return options;
}

// A copy of the shipped assets in the test's folder with `file` holding `text`.
std::filesystem::path AssetsWith(const std::string& file, const std::string& text) {
    const std::filesystem::path assets = Dir() / "assets";
    std::filesystem::remove_all(assets);
    std::filesystem::copy(SANDART_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / file) << text;
    return assets;
}

TEST(Runner, TheAudioOutHoldsWhatTheTraceSaysWasPlayedWhenItWasPlayed) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    App::RunOptions options = Autoplay(1);
    options.audioOut = (Dir() / "mix.wav").string();
    ASSERT_EQ(App::Run(options), 0);

    std::ifstream file(options.audioOut, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Engine::AudioSamples mix;
    std::string error;
    ASSERT_TRUE(Engine::AudioClip::Decode(bytes, mix, error)) << error;
    // The left channel's loudness over `seconds` from sample frame `from`.
    auto loudness = [&](long long from, double seconds) {
        double sum = 0.0;
        const long long count = static_cast<long long>(seconds * mix.frequency);
        for (long long i = std::max(0LL, from); i < from + count; ++i) {
            const double s = mix.samples.at(static_cast<std::size_t>(2 * i));
            sum += s * s;
        }
        return std::sqrt(sum / static_cast<double>(count));
    };
    std::set<std::string> heard;
    long long frames = 0;
    for (const auto& event : TraceOf(options.traceFile)) {
        if (event["type"] == "run_end") frames = event["frames"];
        if (event["type"] != "audio" || event["action"] != "play_one_shot") continue;
        const std::string clip = event["clip"];
        // Frame n renders the samples of the time from frame n - 1 to frame n.
        const long long at = std::llround((event["time"].get<double>() - options.dt) * mix.frequency);
        // The first of each, over the music.
        if (heard.insert(clip).second && clip != "scratch") {
            EXPECT_GT(loudness(at, 0.1), 1.5 * loudness(at - mix.frequency / 20, 0.05)) << clip << " at " << at;
        }
    }
    EXPECT_EQ(heard, (std::set<std::string>{"coins", "level_end", "pour", "praise", "scratch"}));
    EXPECT_EQ(mix.samples.size(), static_cast<std::size_t>(2 * frames * mix.frequency / 60));
}

TEST(Runner, ARemoteConfigFileIsAppliedAtBootBeforeTheScenesLoad) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    const std::filesystem::path document = Dir() / "remote.json";
    std::ofstream(document)
        << R"({"interstitial_timeout": 45, "no_config_key": 1, "levels_config_list": [{"level_id": "Level2", "sublevel_ids": ["Level2"]}]})";
    App::RunOptions options;
    options.headless = true;
    options.frames = 2;
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / "trace.jsonl").string();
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
    // The level order, a service of the level scene module, takes its list; the ad config,
    // bound by a template installer, its time-out.
    EXPECT_EQ(applied[0]["configs"], nlohmann::json::parse(R"([
        {"config": "LevelsConfig", "keys": ["levels_config_list"], "type": "LevelsConfig"},
        {"config": "IronSourceAdConfig", "keys": ["interstitial_timeout"], "type": "IronSourceAdConfig"}])"));
    EXPECT_EQ(applied[0]["unused"], (nlohmann::json{"no_config_key"}));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "data" / "remote_config.json"));  // a file is not kept
}

// A list the game could not play (here a level without sub-levels) is refused, whether it
// comes from a file or is the document kept from a fetch, and the shipped levels are played.
TEST(Runner, AnUnplayableRemoteLevelListIsRefusedAndTheShippedLevelsArePlayed) {
    const std::string document = R"({"levels_config_list": [{"level_id": "Level1", "repeat_level": true, "sublevel_ids": []}]})";
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "file");
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir() / "data");
        App::RunOptions options = Autoplay(1);
        const std::filesystem::path file = kept ? Dir() / "data" / "remote_config.json" : Dir() / "remote.json";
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

// A run asked for more levels than its level order gives stops as soon as the order has no next
// level, saying why, rather than idling to its frame limit.
TEST(Runner, ARunStopsWithAnErrorOnceTheLevelOrderCannotGiveItsNextLevel) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    const std::filesystem::path document = Dir() / "remote.json";
    std::ofstream(document) << R"({"levels_config_list": [
        {"level_id": "A", "repeat_level": false, "sublevel_ids": ["Level2"]},
        {"level_id": "B", "repeat_level": false, "sublevel_ids": ["Level2"]}]})";
    App::RunOptions options = Autoplay(3);
    options.remoteConfigFile = document.string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::Run(options), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("2 of 3 levels ended"), std::string::npos) << said;
    EXPECT_NE(said.find("no level for the level index 2: the list is exhausted and none of its levels repeats"),
              std::string::npos)
        << said;
    const nlohmann::json end = TraceOf(options.traceFile).back();
    ASSERT_EQ(end["type"], "run_end");
    EXPECT_LT(end["frames"].get<long long>(), 2000) << "stopped after the second level";

    // One whose order cannot give even the first stops at once: shipped levels that do not repeat,
    // all of them won already.
    options.remoteConfigFile.clear();
    options.assetsDir = AssetsWith("configs/LevelsConfig.json", R"({"schema": 1, "kind": "asset", "type": "LevelsConfig",
        "fields": {"Levels": [{"level_id": "Level1", "repeat_level": false, "sublevel_ids": ["Level1"]}]}})").string();
    options.levels = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::Run(options), 1);
    const std::string atBoot = testing::internal::GetCapturedStderr();
    EXPECT_NE(atBoot.find("0 of 1 levels ended, and the level order cannot go on: no level for the level index 2"),
              std::string::npos)
        << atBoot;
    EXPECT_EQ(TraceOf(options.traceFile).back()["frames"], 1);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own run fetches its remote values from the address in its settings: the document
// is applied and kept, a failed fetch leaves the kept one, and the address's query (where a key
// goes) reaches neither the log nor the trace.
TEST(Runner, TheRemoteConfigIsFetchedAppliedAndKeptAndItsQueryNeverReachesTheLog) {
    const std::string document = R"({"levels_config_list": [{"level_id": "Fetched", "sublevel_ids": ["Level2"]}]})";
    WebTest::LoopbackServer server({{"/sandart/config", document}});
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    const auto settings = [&](const std::string& path) {
        return AssetsWith("resources/RemoteConfigSettings.json",
                          R"({"schema": 1, "kind": "asset", "type": "RemoteConfigSettings", "fields": {"m_address": ")" +
                              server.Url(path + "?key=s3cret") + R"("}})");
    };
    App::RunOptions options;
    options.headless = true;
    options.frames = 6000;  // far longer than a loopback answer takes; the boot does not wait for it
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / "trace.jsonl").string();
    const auto sources = [&] {
        std::vector<std::string> applied;
        for (const auto& event : TraceOf(options.traceFile)) {
            EXPECT_EQ(event.dump().find("s3cret"), std::string::npos) << event.dump();
            if (event["type"] == "remote_config") applied.push_back(event["source"]);
        }
        return applied;
    };
    const auto secretLogged = [](const Engine::LogCapture& log) {
        for (const Engine::LogLine& line : log.Lines()) {
            if (line.message.find("s3cret") != std::string::npos) return true;
        }
        return false;
    };

    options.assetsDir = settings("/sandart/config").string();
    {
        Engine::LogCapture log;
        ASSERT_EQ(App::Run(options), 0);
        EXPECT_FALSE(secretLogged(log));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
    }
    EXPECT_EQ(sources(), std::vector<std::string>{"fetched"});
    EXPECT_EQ(ReadText(Dir() / "data" / "remote_config.json"), document);

    options.assetsDir = settings("/missing").string();
    Engine::LogCapture log;
    ASSERT_EQ(App::Run(options), 0);
    EXPECT_EQ(sources(), std::vector<std::string>{"cache"});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "The remote config could not be fetched"));
    EXPECT_FALSE(secretLogged(log));
    EXPECT_EQ(ReadText(Dir() / "data" / "remote_config.json"), document);
}

// --now: the run's trace starts and ends at its wall clock, which ran with the frames (here
// held by an input script with a pause in it), and the system clock is back after the run.
TEST(Runner, NowFixesTheWallClockForTheRunAndTheSystemClockIsBackAfterIt) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    const std::filesystem::path script = Dir() / "script.json";
    std::ofstream(script) << R"([{"frame": 10, "type": "pause"}, {"frame": 60, "type": "resume"}])";
    App::RunOptions options;
    options.headless = true;
    options.dt = 0.25;
    options.inputScript = script.string();
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / "trace.jsonl").string();
    options.now = Engine::DateTime::Parse("9000-01-04T10:00:00Z");
    ASSERT_EQ(App::Run(options), 0);

    const std::vector<nlohmann::json> trace = TraceOf(options.traceFile);
    EXPECT_EQ(trace.front()["now"], "9000-01-04T10:00:00Z");
    ASSERT_EQ(trace.back()["type"], "run_end");
    EXPECT_EQ(trace.back()["frames"], 60);
    EXPECT_EQ(trace.back()["now"], "9000-01-04T10:00:15Z") << "60 frames of 0.25 s";
    std::vector<nlohmann::json> pauses;
    for (const auto& event : trace) {
        if (event["type"] == "application_pause") pauses.push_back({event["frame"], event["paused"]});
    }
    EXPECT_EQ(pauses, (std::vector<nlohmann::json>{{10, true}, {60, false}}));
    EXPECT_LT(Engine::DateTime::UtcNow(), *options.now) << "the system clock";
}

#if SANDART_DEV_TOOLS
// --debug: a property set and an action invoked at their frames through the game's debug
// options, a choice by name; one naming no entry or giving a value that does not fit is
// logged and the run goes on.
TEST(Runner, DebugStepsActAtTheirFramesAndARefusedOneIsLoggedWhileTheRunGoesOn) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    App::RunOptions options;
    options.headless = true;
    options.frames = 320;
    options.dataDir = (Dir() / "data").string();
    options.traceFile = (Dir() / "trace.jsonl").string();
    for (const char* text : {"Game/CompleteLevel@310", "Game/LevelNumber=3@300", "Nowhere/Nothing@2",
                             "Game/RewardCase=CloseReward@300", "Game/RewardCase=4@300", "Game/CompleteLevel=1@300"}) {
        std::string error;
        std::optional<App::DebugStep> step = App::DebugStep::Parse(text, error);
        ASSERT_TRUE(step) << error;
        options.debugSteps.push_back(*step);
    }
    Engine::LogCapture log;
    ASSERT_EQ(App::Run(options), 0);

    std::vector<nlohmann::json> applied;
    long long levelEnd = -1;
    std::string nextLevel;
    for (const auto& event : TraceOf(options.traceFile)) {
        if (event["type"] == "debug") {
            applied.push_back({event["frame"], event["category"], event["name"], event["value"], event["ok"]});
        }
        if (event["type"] == "game_state" && event["event"] == "level_end") levelEnd = event["frame"];
        if (event["type"] == "level_created") nextLevel = event["template"];
    }
    EXPECT_EQ(applied, nlohmann::json::parse(R"([[2, "Nowhere", "Nothing", null, false],
        [300, "Game", "LevelNumber", "3", true], [300, "Game", "RewardCase", "CloseReward", true],
        [300, "Game", "RewardCase", "4", false], [300, "Game", "CompleteLevel", "1", false],
        [310, "Game", "CompleteLevel", null, true]])")
                           .get<std::vector<nlohmann::json>>());
    EXPECT_EQ(levelEnd, 310);
    EXPECT_EQ(nextLevel, "Level4") << "the level number set, then the level completed";
    const std::string errors[] = {
        "--debug at frame 2: no debug action 'Nowhere/Nothing'",
        "--debug at frame 300: 'Game/RewardCase': 4 is out of range: the choices are 0 to 3",
        "--debug at frame 300: 'Game/CompleteLevel' is an action: it takes no value",
    };
    for (const std::string& error : errors) EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, error)) << error;
}
#endif

}  // namespace
