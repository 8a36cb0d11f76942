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
using RemoteTesting::TwinConfig;
using Zarvo::Core::RemoteConfigs::RemoteConfig;
using Zarvo::Core::RemoteConfigs::RemoteConfigDelivery;
using Zarvo::Core::RemoteConfigs::RemoteFetch;

// Reads in binary, so line ends arrive unchanged and the text can be compared exactly. A file that
// cannot be opened reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next step reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// A player data folder of one test, a fetch that answers when told, and the trace's events.
class RemoteConfigDeliveryTest : public testing::Test {
protected:
    void SetUp() override {
        // A folder named after the test and emptied first, so no kept document from another test
        // or an earlier run is picked up.
        m_dir = std::filesystem::path(SANDART_TEST_BINARY_DIR) / "remote-config" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // Other event types are dropped, so the tests can count `traced` exactly.
        m_previous = Engine::Trace::SetListener([this](const Engine::Trace::Json& event) {
            if (event["type"] == "remote_config") traced.push_back(event);
        });
    }
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { Engine::Trace::SetListener(std::move(m_previous)); }

    // A launch: a fresh config and a delivery over it; fetches wait in `pending`.
    std::shared_ptr<RemoteConfigDelivery> Launch(TestConfig& config) {
        // Stands in for the server: it notes the address and keeps `done`, and the test answers by
        // calling pending(ok, text) when it likes.
        RemoteFetch fetch = [this](const std::string& url, std::function<void(bool, std::string)> done) {
            fetched.push_back(url);
            pending = std::move(done);
        };
        // A shared_ptr with an empty owner points at the config without owning it. The config
        // lives on the test's stack, so it has to outlive the delivery and is declared first.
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

// "nobody" is a key that no config has, there to be reported as unused.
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
        // No temporary file may be left beside the kept document.
        EXPECT_FALSE(std::filesystem::exists(Cache().string() + ".tmp"));
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0]["source"], "fetched");
        // Lists only the keys that the document had for this config, so show_each_level is missing
        // here.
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
    // A failed fetch is worth one warning, and the kept document stays as it was.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST_F(RemoteConfigDeliveryTest, ABadDocumentChangesNothingAndIsLoggedOnce) {
    // The number is written as a string, and the config still reads it as 20.
    WriteText(Cache(), R"({"interstitial_timeout": "20"})");
    // An object cut off before its end, an array, a bare string and empty text: only a complete
    // JSON object is accepted.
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
        // A refused document must not replace the good one on disk, or the next offline launch
        // would lose its values.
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
    // Still the default, as nothing could be taken from the broken document.
    EXPECT_EQ(config.m_interstitialTimeout, 30.0f);
    pending(true, R"({"interstitial_timeout": 45})");
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    // The good fetch also replaces the broken file, so the next launch starts from a readable one.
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
    // Both an address and a file are given, and the file wins. It is laid over the kept values:
    // the timeout goes from 20 to 5, while the title, which the file lacks, stays "kept".
    Launch(config)->Boot("configs/game", Dir() / "designer.json");
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(config.m_interstitialTimeout, 5.0f);
    EXPECT_EQ(config.m_title, "kept");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["source"], "cache");
    EXPECT_EQ(traced[1]["source"], "file");
    EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": 20, "title": "kept"})");  // a file is not kept

    Engine::LogCapture log;
    // A missing file is reported as an error, not passed over in silence.
    Launch(config)->Boot("", Dir() / "missing.json");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "missing.json: no such file"));
}

TEST_F(RemoteConfigDeliveryTest, EveryConfigTakesTheKeysItHasAndAFailingValueLeavesTheRest) {
    TestConfig first;
    PlainConfig plain;
    TestConfig second;
    // Neither a cache path nor a fetch is given, as Apply is called directly here.
    auto delivery = RemoteConfigDelivery::Create(
        {std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &first),
         std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &plain),
         std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &second)},
        {}, {});
    Engine::LogCapture log;
    // Returns true although one value fails: the document as a whole is valid, and show_each_level
    // is still taken from its string "8".
    EXPECT_TRUE(delivery->Apply(R"({"steps": "[1,", "show_each_level": "8"})", "file"));
    EXPECT_EQ(first.m_showEachLevel, 8);
    EXPECT_EQ(second.m_showEachLevel, 8);
    // The text "[1," breaks off after its first number; what was read up to there is kept and the
    // error is logged.
    EXPECT_EQ(first.m_steps, std::vector<int>{1});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);  // the int list, once per config that has it
    ASSERT_EQ(traced.size(), 1u);
    // The plain config takes none of these keys, so it is left out of the trace.
    EXPECT_EQ(traced[0]["configs"].size(), 2u);
}

// A check that refuses what one config would hold refuses the whole document: every config is
// put back, one line names the keys and the reason, nothing is traced or kept.
TEST_F(RemoteConfigDeliveryTest, ADocumentTheCheckRefusesChangesNoConfigAndIsNotKept) {
    WriteText(Cache(), R"({"interstitial_timeout": 20, "title": "kept"})");
    TestConfig config;
    TwinConfig twin;
    std::vector<const RemoteConfig*> asked;
    const auto check = [&](const RemoteConfig& changed) {
        asked.push_back(&changed);
        const auto& values = dynamic_cast<const TestConfig&>(changed);
        return values.m_steps.empty() ? std::string("no steps to take") : std::string();
    };
    const RemoteFetch fetch = [this](const std::string&, std::function<void(bool, std::string)> done) {
        pending = std::move(done);
    };
    auto delivery = RemoteConfigDelivery::Create({std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &config),
                                                  std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &twin)},
                                                 Cache(), fetch, check);
    delivery->Boot("configs/game");
    ASSERT_EQ(config.m_title, "kept");
    asked.clear();
    traced.clear();

    Engine::LogCapture log;
    const std::string refused = R"({"interstitial_timeout": 45, "show_each_level": 9, "steps": [], "title": "new"})";
    pending(true, refused);
    EXPECT_EQ(asked.size(), 1u) << "asked of the first config that took a value; it refused";
    EXPECT_EQ(config.m_interstitialTimeout, 20.0f);
    EXPECT_EQ(config.m_showEachLevel, 3);
    EXPECT_EQ(config.m_steps, std::vector<int>{1});
    EXPECT_EQ(config.m_title, "kept");
    EXPECT_EQ(twin.m_showEachLevel, 3);
    EXPECT_EQ(twin.m_showTwice, 3);
    EXPECT_EQ(twin.m_interstitialTimeout, 20.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].message;
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
    for (const std::string part : {"(fetched)", "\"interstitial_timeout\", \"show_each_level\", \"steps\", \"title\"",
                                   "no steps to take"}) {
        EXPECT_NE(line.find(part), std::string::npos) << line;
    }
    EXPECT_TRUE(traced.empty());
    EXPECT_EQ(ReadText(Cache()), R"({"interstitial_timeout": 20, "title": "kept"})");

    // One the check takes applies as before: each config that took a value is asked.
    asked.clear();
    EXPECT_TRUE(delivery->Apply(R"({"steps": [2], "show_each_level": 4})", "file"));
    EXPECT_EQ(asked, (std::vector<const RemoteConfig*>{&config, &twin}));
    EXPECT_EQ(twin.m_showTwice, 4);
}

TEST_F(RemoteConfigDeliveryTest, AValueOfTheWrongKindIsLoggedOnceWithItsKeyAndWhy) {
    const struct {
        std::string document;
        std::string why;  // a part of the log line
    } cases[] = {
        {R"({"items": 5})", "expected an array"},
        {R"({"items": {"level": 1}})", "an object"},
        {R"({"items": null})", "null"},
        {R"({"items": "  "})", "blank"},
        {R"({"steps": null})", "null"},
        {R"({"flag": 1})", "true or false"},
        {R"({"pace": "rush"})", "RemoteTesting.Pace"},
        {R"({"interstitial_timeout": [1]})", "not a decimal number"},
        {R"({"show_each_level": 4.5})", "whole number"},
        {R"({"title": ""})", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        TestConfig first;
        TestConfig second;  // the same key: still one line
        auto delivery = RemoteConfigDelivery::Create({std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &first),
                                                      std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &second)},
                                                     {}, {});
        Engine::LogCapture log;
        EXPECT_TRUE(delivery->Apply(c.document, "file"));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].message;
        EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
        const std::string key = Engine::Trace::Json::parse(c.document).begin().key();
        EXPECT_NE(line.find("\"" + key + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("(file)"), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        EXPECT_EQ(first.m_items.size(), 0u);
        EXPECT_EQ(first.m_title, "title");
    }
    // Values that are taken say nothing.
    TestConfig config;
    Engine::LogCapture log;
    RemoteConfigDelivery::Create({std::shared_ptr<RemoteConfig>(std::shared_ptr<void>(), &config)}, {}, {})
        ->Apply(kGood, "file");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RemoteConfigDeliveryTest, AFetchThatCompletesAfterTheDeliveryIsGoneIsDropped) {
    TestConfig config;
    // The delivery is a temporary and is gone at the end of this statement, while `pending` still
    // holds its callback.
    Launch(config)->Boot("configs/game");
    ASSERT_TRUE(pending);
    pending(true, kGood);
    // The late answer is a good document, yet the default stays and no cache file is written: the
    // callback neither keeps the delivery alive nor acts without it.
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
