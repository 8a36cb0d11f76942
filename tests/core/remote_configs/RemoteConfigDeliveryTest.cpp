// Remote values at boot: the kept document first, then a fetch or a local file; a good
// fetched document is applied and kept for offline launches, a bad one changes nothing.
#include "core/remote_configs/RemoteConfigDelivery.h"
#include "core/remote_configs/RemoteTestConfigs.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using RemoteTesting::PlainConfig;
using RemoteTesting::TestConfig;
using Zarvo::Core::RemoteConfigs::RemoteConfig;
using Zarvo::Core::RemoteConfigs::RemoteConfigDelivery;
using Zarvo::Core::RemoteConfigs::RemoteFetch;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A player data folder of one test, a fetch that answers when told, and the trace's events.
class RemoteConfigDeliveryTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::path(SANDART_TEST_BINARY_DIR) / "remote-config" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_previous = Engine::Trace::SetListener([this](const Engine::Trace::Json& event) {
            if (event["type"] == "remote_config") traced.push_back(event);
        });
    }
    void TearDown() override { Engine::Trace::SetListener(std::move(m_previous)); }

    // A launch: a fresh config and a delivery over it; fetches wait in `pending`.
    std::shared_ptr<RemoteConfigDelivery> Launch(TestConfig& config) {
        RemoteFetch fetch = [this](const std::string& url, std::function<void(bool, std::string)> done) {
            fetched.push_back(url);
            pending = std::move(done);
        };
        return RemoteConfigDelivery::Create({std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &config)}, Cache(),
                                            fetch);
    }
    std::filesystem::path Cache() const { return m_dir / RemoteConfigDelivery::kCacheFileName; }
    std::filesystem::path Dir() const { return m_dir; }

    std::vector<std::string> fetched;
    std::function<void(bool, std::string)> pending;
    std::vector<Engine::Trace::Json> traced;

private:
    std::filesystem::path m_dir;
    Engine::Trace::Listener m_previous;
};

const std::string kGood = R"({"interstitial_timeout": 45, "title": "Sand", "steps": [4, 5], "nobody": 1})";

TEST_F(RemoteConfigDeliveryTest, AGoodFetchedDocumentIsAppliedKeptAndUsedOffline) {
    {
        TestConfig config;
        auto delivery = Launch(config);
        delivery->Boot("configs/game");
        ASSERT_EQ(fetched, std::vector<std::string>{"configs/game"});
        EXPECT_TRUE(traced.empty());  // nothing kept yet
        pending(true, kGood);
        EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
        EXPECT_EQ(config.m_title, "Sand");
        EXPECT_EQ(config.m_steps, (std::vector<int>{4, 5}));
        EXPECT_EQ(ReadText(Cache()), kGood);
        EXPECT_FALSE(std::filesystem::exists(Cache().string() + ".tmp"));
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0]["source"], "fetched");
        EXPECT_EQ(traced[0]["configs"], (Engine::Trace::Json::parse(R"([{"config": "", "type": "RemoteTesting.TestConfig",
            "keys": ["interstitial_timeout", "title", "steps"]}])")));
        EXPECT_EQ(traced[0]["unused"], (Engine::Trace::Json{"nobody"}));
    }
    traced.clear();
    // The next launch is offline: the kept values apply at once and stay when the fetch fails.
    TestConfig config;
    auto delivery = Launch(config);
    Engine::LogCapture log;
    delivery->Boot("configs/game");
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["source"], "cache");
    pending(false, "");
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    EXPECT_EQ(ReadText(Cache()), kGood);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST_F(RemoteConfigDeliveryTest, ABadDocumentChangesNothingAndIsLoggedOnce) {
    WriteText(Cache(), R"({"interstitial_timeout": "20"})");
    for (const std::string bad : {"{\"interstitial_timeout\": 45", "[{\"interstitial_timeout\": 45}]", "\"45\"", ""}) {
        SCOPED_TRACE("document '" + bad + "'");
        traced.clear();
        TestConfig config;
        auto delivery = Launch(config);
        delivery->Boot("configs/game");
        EXPECT_EQ(config.m_interstitialTimeout, 20.0f);
        Engine::LogCapture log;
        pending(true, bad);
        EXPECT_EQ(config.m_interstitialTimeout, 20.0f);
        EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": "20"})");
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_EQ(traced.size(), 1u);  // the cache's only
    }
}

TEST_F(RemoteConfigDeliveryTest, ABadKeptDocumentIsLoggedAndTheFetchStillRuns) {
    WriteText(Cache(), "{\"interstitial_timeout\": ");
    TestConfig config;
    auto delivery = Launch(config);
    Engine::LogCapture log;
    delivery->Boot("configs/game");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "remote config (cache) was not applied"));
    EXPECT_EQ(config.m_interstitialTimeout, 30.0f);
    pending(true, R"({"interstitial_timeout": 45})");
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": 45})");
}

// A value nested 100 000 deep, even under a key no config has, would be walked off the stack:
// such a document is refused wherever it comes from. Fetched, it is not kept; kept by an
// older build or given as a file, it is logged and the boot goes on.
TEST_F(RemoteConfigDeliveryTest, ADocumentNestedTooDeepIsRefusedWhereverItComesFrom) {
    const std::string deep = R"({"interstitial_timeout": 45, "nobody": )" + std::string(100'000, '[') +
                             std::string(100'000, ']') + "}";
    const std::string tooDeep = "was not applied: JSON nested deeper than 1024 levels";
    WriteText(Cache(), R"({"interstitial_timeout": 20})");
    {
        TestConfig config;
        auto delivery = Launch(config);
        delivery->Boot("configs/game");
        Engine::LogCapture log;
        pending(true, deep);
        EXPECT_EQ(config.m_interstitialTimeout, 20.0f);
        EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": 20})");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "remote config (fetched) " + tooDeep));
    }
    WriteText(Cache(), deep);
    WriteText(Dir() / "designer.json", deep);
    TestConfig config;
    Engine::LogCapture log;
    Launch(config)->Boot("", Dir() / "designer.json");
    EXPECT_EQ(config.m_interstitialTimeout, 30.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "remote config (cache) " + tooDeep));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "remote config (file) " + tooDeep));
}

// A file or a kept copy holds no more than a fetch may bring (8 MiB): a longer one, or a
// device that never ends, is refused naming the file, and the boot goes on.
TEST_F(RemoteConfigDeliveryTest, AFileOrAKeptCopyLongerThanAFetchMayBringIsRefused) {
    WriteText(Cache(), "");
    std::filesystem::resize_file(Cache(), (std::size_t{8} << 20) + 1);
    TestConfig config;
    Engine::LogCapture log;
    Launch(config)->Boot("", "/dev/zero");
    EXPECT_EQ(config.m_interstitialTimeout, 30.0f);
    const std::string tooLong = ": more than 8 MiB, the most a remote-config document may hold";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "(cache) was not applied: " + Cache().generic_string() + tooLong));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "(file) was not applied: /dev/zero" + tooLong));
}

TEST_F(RemoteConfigDeliveryTest, NoAddressFetchesNothingAndAFileIsAppliedAfterTheCacheInsteadOfAFetch) {
    TestConfig config;
    Launch(config)->Boot("");
    EXPECT_TRUE(fetched.empty());
    EXPECT_TRUE(traced.empty());

    WriteText(Cache(), R"({"interstitial_timeout": 20, "title": "kept"})");
    WriteText(Dir() / "designer.json", R"({"interstitial_timeout": 5})");
    Launch(config)->Boot("configs/game", Dir() / "designer.json");
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(config.m_interstitialTimeout, 5.0f);
    EXPECT_EQ(config.m_title, "kept");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["source"], "cache");
    EXPECT_EQ(traced[1]["source"], "file");
    EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": 20, "title": "kept"})");  // a file is not kept

    Engine::LogCapture log;
    Launch(config)->Boot("", Dir() / "missing.json");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "missing.json: no such file"));
}

TEST_F(RemoteConfigDeliveryTest, EveryConfigTakesTheKeysItHasAndAFailingValueLeavesTheRest) {
    TestConfig first;
    PlainConfig plain;
    TestConfig second;
    auto delivery = RemoteConfigDelivery::Create(
        {std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &first),
         std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &plain),
         std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &second)},
        {}, {});
    Engine::LogCapture log;
    EXPECT_TRUE(delivery->Apply(R"({"steps": "[1,", "show_each_level": "8"})", "file"));
    EXPECT_EQ(first.m_showEachLevel, 8);
    EXPECT_EQ(second.m_showEachLevel, 8);
    EXPECT_EQ(first.m_steps, std::vector<int>{1});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);  // the int list, once per config that has it
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["configs"].size(), 2u);
}

TEST_F(RemoteConfigDeliveryTest, AFetchThatCompletesAfterTheDeliveryIsGoneIsDropped) {
    TestConfig config;
    Launch(config)->Boot("configs/game");
    ASSERT_TRUE(pending);
    pending(true, kGood);
    EXPECT_EQ(config.m_interstitialTimeout, 30.0f);
    EXPECT_FALSE(std::filesystem::exists(Cache()));
}

// A full disk: the document aside cannot be written (it leads to /dev/full, which takes no
// byte). The fetched values hold for the run, the kept document stays, and nothing is left aside.
TEST_F(RemoteConfigDeliveryTest, AKeepThatCannotBeWrittenLeavesTheOldDocumentAndNothingAside) {
    WriteText(Cache(), R"({"interstitial_timeout": "20"})");
    std::filesystem::path aside = Cache();
    aside += ".tmp";
    std::filesystem::create_symlink("/dev/full", aside);
    TestConfig config;
    auto delivery = Launch(config);
    delivery->Boot("configs/game");
    Engine::LogCapture log;
    pending(true, kGood);
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The remote config could not be kept"));
    EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": "20"})");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
}

}  // namespace
