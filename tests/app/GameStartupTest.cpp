// The boot of a run up to its first scene: a level file played alone, a broken one refused.
// With the app's tests, which link the gameplay a level template needs.
#include "shell/GameStartup.h"

#include "app/Runner.h"
#include "core/ads/IronSourceAdConfig.h"
#include "core/ads/IronSourceAdManager.h"
#include "core/ads/ZarvoAdsProxy.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/LevelsConfigAddressable.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/sdk/EventCollectors.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// The collector settings become the container's collector clients, which the analytics
// facades are given; an earlier run's crash report goes to the "crash" one once. A run that
// configures none leaves nothing of them in the player data.
TEST(GameStartup, TheSettingsCollectorsAreBoundAndAnEarlierCrashIsHandedToThem) {
    std::filesystem::remove_all(Dir());
    const std::filesystem::path data = Dir() / "data";
    std::filesystem::create_directories(data / "crashes");
    std::ofstream(data / "crashes" / "crash-1.txt") << "signal: SIGSEGV\nbuild id: ab\n";
    {
        Zarvo::Shell::GameStartup plain(OptionsFor({}));
        ASSERT_EQ(plain.Error(), "");
        EXPECT_EQ(plain.Root().Container().Resolve<Sdk::EventCollectors>()->Find("social"), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(data / "attribution-id"));
    std::filesystem::remove(data / "crashes" / "crash-1.txt.kept");

    std::ofstream(data / "crashes" / "crash-2.txt") << "signal: SIGABRT\nbuild id: cd\n";
    std::ofstream(data / "collectors.json") << R"({"services": {"social": {"address": ""}, "crash": {"address": ""}}})";
    for (int launch = 0; launch < 2; ++launch) {
        Zarvo::Shell::GameStartup game(OptionsFor({}));
        ASSERT_EQ(game.Error(), "");
        auto collectors = game.Root().Container().Resolve<Sdk::EventCollectors>();
        ASSERT_TRUE(collectors);
        EXPECT_NE(collectors->Find("social"), nullptr);
        EXPECT_EQ(collectors->Find("metrics"), nullptr) << "named nowhere";
    }
    std::ifstream crashes(data / "events-crash.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(crashes, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 1u) << "sent by the first launch only";
    EXPECT_EQ(lines[0]["name"], "crash_report");
    EXPECT_EQ(lines[0]["parameters"]["signal"], "SIGABRT");
}

// The ad manager is bound when an ad script is given, over that script's agent; otherwise the
// simulator stays. A script that does not read is refused before anything is installed.
TEST(GameStartup, AnAdScriptBindsTheAdManagerAndABadOneIsRefused) {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    const std::filesystem::path script = Dir() / "ads.json";
    const std::filesystem::path bad = Dir() / "bad.json";
    std::ofstream(script) << R"({"interstitial": {"loads": [{"after": 0.5}]}})";
    std::ofstream(bad) << R"({"interstitial": {"shows": [{"steps": [{"event": "jump"}]}]}})";
    for (const auto& [file, implementation] : {std::pair{std::filesystem::path(), "ZarvoAdsSimulator"},
                                               std::pair{script, "IronSourceAdManager"}}) {
        SCOPED_TRACE(implementation);
        Zarvo::Shell::GameStartupOptions options = OptionsFor({});
        options.adScriptFile = file;
        Zarvo::Shell::GameStartup game(options);
        ASSERT_EQ(game.Error(), "");
        auto ads = game.Root().Container().Resolve<Zarvo::Core::Ads::IAds>();
        auto* proxy = dynamic_cast<Zarvo::Meta::Modules::Ads::ZarvoAdsProxy*>(ads.get());
        ASSERT_NE(proxy, nullptr);
        const Zarvo::Core::Ads::IAds& service = *proxy->Ads;
        EXPECT_EQ(Reflect::ShortName(typeid(service)), implementation);
        if (const auto* manager = dynamic_cast<const IronSourceAdManager*>(&service)) {
            EXPECT_NE(dynamic_cast<const IronSourceAdConfig*>(manager->m_adsConfig.get()), nullptr);
            EXPECT_NE(manager->m_agent, nullptr);
        }
    }
    Zarvo::Shell::GameStartupOptions options = OptionsFor({});
    options.adScriptFile = bad;
    Zarvo::Shell::GameStartup game(options);
    EXPECT_NE(game.Error().find("bad.json: interstitial.shows[0].steps[0].event"), std::string::npos) << game.Error();
}

// A geo service that takes the connection and never answers holds the boot's first stage for
// the lookup's time limit, and no longer: the start screen comes up all the same.
TEST(GameStartup, AGeoServiceThatNeverAnswersDelaysTheBootByItsTimeLimitOnly) {
    std::filesystem::remove_all(Dir());
    const std::filesystem::path assets = Dir() / "assets";
    std::filesystem::create_directories(Dir());
    std::filesystem::copy(SANDART_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // Connections are queued by the kernel and never accepted, so the TLS handshake waits.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    constexpr double kTimeLimit = 1.0;
    std::ofstream(assets / "resources" / "GeoSettings.json")
        << R"({"schema": 1, "kind": "asset", "type": "GeoSettings", "fields": {"m_serviceAddress": "https://127.0.0.1:)"
        << ntohs(address.sin_port) << R"(/", "m_timeLimit": )" << kTimeLimit << "}}";

    std::vector<nlohmann::json> geo;
    Engine::Trace::Listener previous = Engine::Trace::SetListener([&](const Engine::Trace::Json& e) {
        if (e["type"] == "geo") geo.push_back(e);
    });
    Zarvo::Shell::GameStartupOptions options = OptionsFor({});
    options.assetsDir = assets;
    Zarvo::Shell::GameStartup game(options);
    ASSERT_EQ(game.Error(), "");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.Boot());
    while (!game.IsBooted() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        game.Runtime().Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Engine::Trace::SetListener(std::move(previous));
    ::close(silent);
    EXPECT_TRUE(game.IsBooted());
    EXPECT_GE(took.count(), kTimeLimit) << "the boot did not wait for the lookup";
    EXPECT_LT(took.count(), kTimeLimit + 4.0);
    ASSERT_EQ(geo.size(), 1u);
    EXPECT_EQ(geo[0]["ok"], false);
    EXPECT_EQ(geo[0]["failure"], "timed_out");
}
