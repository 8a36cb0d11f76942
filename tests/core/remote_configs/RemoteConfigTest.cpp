// Remote values applied to configs by key, and read back: members that parse take the value,
// the others keep theirs, a malformed int list comes back as a failure.
#include "core/remote_configs/RemoteConfig.h"
#include "core/remote_configs/RemoteConfigExtensions.h"
#include "core/remote_configs/RemoteTestConfigs.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "shell/base/ConfigsInstaller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RemoteTesting::Pace;
using RemoteTesting::PlainConfig;
using RemoteTesting::TestConfig;
using RemoteTesting::TwinConfig;
using Zarvo::Core::RemoteConfigs::RemoteConfig;
using Zarvo::Core::RemoteConfigs::Extensions::RemappedData;
using Zarvo::Core::RemoteConfigs::Extensions::RemoteConfigExtensions;

// Each rejected text follows an accepted one, so a kept value can be told from the default: after
// "soon" the timeout must still be 45, not the initial 30. membersSet counts the members written
// by that one call.
TEST(RemoteConfig, AValueThatParsesIsStoredAndOneThatDoesNotKeepsTheMember) {
    TestConfig config;
    EXPECT_EQ(config.SetJsonToConfig("interstitial_timeout", "45").membersSet, 1);
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    EXPECT_EQ(config.SetJsonToConfig("interstitial_timeout", "soon").membersSet, 0);
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);

    config.SetJsonToConfig("title", "\"Sand\"");
    EXPECT_EQ(config.m_title, "Sand");
    // Empty text carries no value for a string member, so "Sand" stays. An empty string is written
    // as a pair of quotes, which does parse.
    config.SetJsonToConfig("title", "");
    EXPECT_EQ(config.m_title, "Sand");

    config.SetJsonToConfig("pace", "rush");
    EXPECT_EQ(config.m_pace, Pace::Calm);
    config.SetJsonToConfig("pace", "Rush");
    EXPECT_EQ(config.m_pace, Pace::Rush);

    config.SetJsonToConfig("items", R"([{"level": 3, "multipliers": [2]}])");
    // Blanks, cut-off JSON and an object in place of a list all leave the one item as it was. A
    // JSON member reports none of them as a failure, while an int list does so for the last two.
    for (const std::string text : {"   ", "[{\"level\": ", "{\"level\": 1}"}) {
        const auto result = config.SetJsonToConfig("items", text);
        EXPECT_EQ(result.membersSet, 0);
        EXPECT_FALSE(result.Failed()) << text;
    }
    ASSERT_EQ(config.m_items.size(), 1u);
    EXPECT_EQ(config.m_items[0].level, 3);

    // Keys are exact; one no member declares changes nothing.
    EXPECT_EQ(config.SetJsonToConfig("Interstitial_timeout", "1").membersSet, 0);
    // The C++ name of a member is not a key: m_local has no entry in the field table, so its 7
    // stays.
    EXPECT_EQ(config.SetJsonToConfig("m_local", "1").membersSet, 0);
    EXPECT_EQ(config.m_interstitialTimeout, 45.0f);
    EXPECT_EQ(config.m_local, 7);
}

TEST(RemoteConfig, AMalformedIntListComesBackAsAFailureAndKeepsTheList) {
    TestConfig config;
    const auto result = config.SetJsonToConfig("steps", "[4, 5");
    EXPECT_TRUE(result.Failed());
    EXPECT_NE(result.failure.find("malformed JSON"), std::string::npos) << result.failure;
    EXPECT_EQ(config.m_steps, std::vector<int>{1});

    // JSON null means no value: it is not a failure, yet it does not empty the list either.
    EXPECT_FALSE(config.SetJsonToConfig("steps", "null").Failed());
    EXPECT_EQ(config.m_steps, std::vector<int>{1});
    EXPECT_EQ(config.SetJsonToConfig("steps", "[4, 5]").membersSet, 1);
    EXPECT_EQ(config.m_steps, (std::vector<int>{4, 5}));
}

TEST(RemoteConfig, EveryMemberUnderAKeyIsSetTheBasesFirst) {
    TwinConfig config;
    // Two members are written because TestConfig and TwinConfig each register one under this key.
    // Both start at 3, so a 9 in each shows that neither was passed over.
    EXPECT_EQ(config.SetJsonToConfig("show_each_level", "9").membersSet, 2);
    EXPECT_EQ(config.m_showEachLevel, 9);
    EXPECT_EQ(config.m_showTwice, 9);
    // The base's members are the subclass's too.
    config.SetJsonToConfig("flag", "true");
    EXPECT_TRUE(config.m_flag);
}

TEST(RemoteConfig, RemappedDataGivesEachRemoteMembersJsonInMemberOrder) {
    TestConfig config;
    config.m_interstitialTimeout = 12.5f;
    config.m_items = {{2, {2, 3}}};
    RemappedData data;
    std::string failure;
    ASSERT_TRUE(RemoteConfigExtensions::GetRemappedData(config, data, failure)) << failure;
    // Pairs come in the order of the Field calls that registered them, and m_local, which has
    // none, is absent. The enum is written as its number and the title with its quotes.
    EXPECT_EQ(data, (RemappedData{{"flag", "false"},
                                  {"pace", "0"},
                                  {"interstitial_timeout", "12.5"},
                                  {"show_each_level", "3"},
                                  {"steps", "[1]"},
                                  {"items", R"([{"level":2,"multipliers":[2,3]}])"},
                                  {"title", "\"title\""}}));

    // What the listing shows reads back into the member.
    TestConfig copy;
    for (const auto& [key, json] : data) copy.SetJsonToConfig(key, json);
    EXPECT_EQ(copy.m_interstitialTimeout, 12.5f);
    ASSERT_EQ(copy.m_items.size(), 1u);
    EXPECT_EQ(copy.m_items[0].multipliers, (std::vector<int>{2, 3}));
    EXPECT_EQ(copy.m_title, "title");
}

TEST(RemoteConfig, ConfigJsonListsAKeyAndItsJsonPerLine) {
    TestConfig config;
    // Each line ends in a blank before the newline, and a whole float keeps one decimal, as in
    // 30.0. PlainConfig registers no remote members, so its listing is empty.
    EXPECT_EQ(config.GetConfigJson(),
              "flag - false \npace - 0 \ninterstitial_timeout - 30.0 \nshow_each_level - 3 \nsteps - [1] \n"
              "items - [] \ntitle - \"title\" \n");
    EXPECT_EQ(PlainConfig().GetConfigJson(), "");
}

TEST(RemoteConfig, TwoMembersUnderOneKeyCannotBeListed) {
    TwinConfig config;
    RemappedData data;
    std::string failure;
    // Setting by a shared key works, but a listing cannot hold the key twice, so the call returns
    // false and names the key in the failure.
    EXPECT_FALSE(RemoteConfigExtensions::GetRemappedData(config, data, failure));
    EXPECT_NE(failure.find("\"show_each_level\""), std::string::npos) << failure;

    // The capture must exist before the call below: GetConfigJson returns only empty text here,
    // and the key at fault appears in the error log.
    Engine::LogCapture log;
    EXPECT_EQ(config.GetConfigJson(), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "show_each_level"));
}

TEST(RemoteConfig, ConfigAssetsAreFoundAsRemoteConfigsInTheContainer) {
    TestConfig first;
    PlainConfig second;
    DI::Container container;
    Installers::ConfigsInstaller::InstallBindings(container, {Engine::Handle<Engine::ScriptableObject>(&first),
                                                              Engine::Handle<Engine::ScriptableObject>(&second)});
    container.Start();
    const auto configs = container.ResolveAll<RemoteConfig>();
    ASSERT_EQ(configs.size(), 2u);
    // RemoteConfig is the second base of both configs, so its address may differ from that of the
    // whole object; the cast gives the address to compare. The results keep the order of the
    // installed handles.
    EXPECT_EQ(configs[0].get(), static_cast<RemoteConfig*>(&first));
    EXPECT_EQ(configs[1].get(), static_cast<RemoteConfig*>(&second));
    EXPECT_EQ(container.Resolve<TestConfig>().get(), &first);
}

}  // namespace
