// The game core's debug options: the level number (shown 1-based, written without saving and
// announced when it changes), the ad simulator's reward case, and the level results reaching
// the game core's event hub.
#include "meta/game_core/DebugGame.h"

#include "core/ads/ZarvoAdsSimulationConfig.h"
#include "core/ads/ZarvoAdsSimulator.h"
#include "meta/game_core/DataModel.h"
#include "meta/game_core/StateManagerProxy.h"
#include "platform/data/DebugOptions.h"
#include "platform/engine/scene/Runtime.h"
#include "storage/DataModelFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Modules::Core::Scripts::ZarvoAdsSimulationConfig;
using Zarvo::Meta::GameCore::DebugGame;
using RewardCase = ZarvoAdsSimulationConfig::AdsRewardCase;

// Registers DebugGame's options on a real DebugOptions object and checks them against the stored
// user, the ad simulator's configuration and the event hub. Options are read and written by
// category and name, and the effect is looked up at its source: the user's data in memory, the
// stored copy, or the shared configuration. Frames matter only for the announcement of a changed
// level number; the level actions reach the hub inside the call. The fixture must start the
// runtime on its temporary folder before it loads the user.
class DebugGameTest : public testing::Test {
protected:
    DebugGameTest() {
        Engine::RuntimeOptions options;
        options.dataDir = m_data.Path();
        m_runtime = std::make_unique<Engine::Runtime>(options);
        m_models = StorageTesting::DataModels::With<Zarvo::Meta::GameCore::DataModel>();
        DI::Container& container = m_models->Container();
        container.Bind<ZarvoAdsSimulationConfig>().FromInstance(m_config);
        container.Bind<Zarvo::Core::Ads::IAds>().To<Modules::Core::Scripts::ZarvoAdsSimulator>().AsCached();
        container.BindInterfacesAndSelfTo<StateManagerProxy, ILevelResult>().AsSingle();
        m_user = m_models->LoadedUser();
        m_proxy = container.Resolve<StateManagerProxy>();
        m_debug = container.Construct<DebugGame>();
        m_debug->Register(m_options);
        // Subscribed after Register, so m_log holds only what is announced from here on.
        m_announced = m_options.SubscribeChanged([this](std::string_view category, std::string_view name) {
            m_log.push_back(std::string(category) + "/" + std::string(name));
        });
    }

    // Reads the stored copy rather than the loaded user, which is how a test tells a value that
    // was only set from one that was saved.
    int StoredLevelIndex() { return StorageTesting::StoredUser()["CurrentLevelIndex"]["Value"].get<int>(); }

    // Declared first and so destroyed last: the folder outlasts the runtime and the models that
    // use it.
    StorageTesting::TempDataDir m_data;
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::unique_ptr<StorageTesting::DataModels> m_models;
    std::shared_ptr<ZarvoAdsSimulationConfig> m_config = std::make_shared<ZarvoAdsSimulationConfig>();
    std::shared_ptr<StorageTesting::User> m_user;
    std::shared_ptr<StateManagerProxy> m_proxy;
    Engine::DebugOptions m_options;  // outlives the registration
    std::shared_ptr<DebugGame> m_debug;
    std::vector<std::string> m_log;
    // Declared after m_log, so it is dropped first and the callback cannot write to a log that is
    // already destroyed.
    Rx::Subscription m_announced;
};

TEST_F(DebugGameTest, TheLevelNumberIsTheIndexPlusOneAndIsWrittenWithoutSaving) {
    m_user->Data().CurrentLevelIndex.SetValue(2);
    // Stores index 2 as a known starting point. After number 7 is set, the index in memory is 6
    // while the stored one is still 2.
    m_user->Save();
    EXPECT_EQ(m_options.Get("Game", "LevelNumber"), 3);

    EXPECT_TRUE(m_options.Set("Game", "LevelNumber", 7));
    EXPECT_EQ(m_user->Data().CurrentLevelIndex.Value(), 6);
    EXPECT_EQ(m_options.Get("Game", "LevelNumber"), 7);
    EXPECT_EQ(StoredLevelIndex(), 2);
}

// The level order starts at the first level; an index below 0 would stall the game core.
TEST_F(DebugGameTest, ALevelNumberBelowOneIsTheFirstAndTheTopIndexReadsAsTheTopNumber) {
    // These numbers are accepted and clamped, not refused. The smallest int is among them because
    // subtracting one from it would overflow, so the lower bound has to be applied before the
    // subtraction.
    for (const int number : {0, -1, -7, std::numeric_limits<int>::min()}) {
        // Starts each round away from 0, so that an index of 0 afterwards proves the write took
        // place.
        m_user->Data().CurrentLevelIndex.SetValue(4);
        EXPECT_TRUE(m_options.Set("Game", "LevelNumber", number)) << number;
        EXPECT_EQ(m_user->Data().CurrentLevelIndex.Value(), 0) << number;
        EXPECT_EQ(m_options.Get("Game", "LevelNumber"), 1) << number;
    }
    m_user->Data().CurrentLevelIndex.SetValue(std::numeric_limits<int>::max());
    // One more than the largest int would overflow, so the number stays at the top and equals the
    // index here.
    EXPECT_EQ(m_options.Get("Game", "LevelNumber"), std::numeric_limits<int>::max());
    m_runtime->Frame();  // the per-frame check reads it too
    m_runtime->Frame();
}

TEST_F(DebugGameTest, EachFrameAnnouncesTheLevelNumberOnlyWhenItChanged) {
    m_runtime->Frame();  // 0 seen so far, 1 now
    m_runtime->Frame();
    EXPECT_EQ(m_log, std::vector<std::string>{"Game/LevelNumber"});

    // Index 4 makes the number 5, which differs from the 1 seen last. The first frame announces it
    // once and the second finds nothing new.
    m_user->Data().CurrentLevelIndex.SetValue(4);
    m_runtime->Frame();
    m_runtime->Frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"Game/LevelNumber", "Game/LevelNumber"}));

    // Unregistered: the options are gone and hear nothing more.
    m_debug->Unregister();
    EXPECT_TRUE(m_options.Properties().empty());
    EXPECT_TRUE(m_options.Actions().empty());
    m_user->Data().CurrentLevelIndex.SetValue(5);
    m_runtime->Frame();
    // The index did change to 5, but the count stays at the two earlier announcements because the
    // per-frame check ended with the registration.
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(DebugGameTest, TheLevelResultsReachTheGameCoresHub) {
    std::vector<std::string> heard;
    // The subscriptions are kept in locals so that they last until the end of the test.
    Rx::Subscription complete = m_proxy->OnLevelCompleteEvent().Add([&] { heard.push_back("complete"); });
    Rx::Subscription fail = m_proxy->OnLevelFailEvent().Add([&] { heard.push_back("fail"); });
    Rx::Subscription restart = m_proxy->OnLevelRestartEvent().Add([&] { heard.push_back("restart"); });

    for (const char* action : {"CompleteLevel", "FailLevel", "RestartLevel"}) {
        EXPECT_TRUE(m_options.Invoke("Game", action)) << action;
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"complete", "fail", "restart"}));
}

TEST_F(DebugGameTest, TheRewardCaseIsTheSimulatorsAndOnlyItsFourCasesAreChosen) {
    // The reward case is the second property registered. A choice's position in the list is the
    // value of its case: 1 reads as "RewardWatched".
    const auto& property = m_options.Properties()[1];
    EXPECT_EQ(property.choices, (std::vector<std::string>{"None", "RewardWatched", "CloseReward", "NoInternet"}));
    EXPECT_EQ(m_options.Get("Game", "RewardCase"), 1);  // the simulator's default

    // Begins with a case other than the default, so every Set here changes the value, and ends on
    // RewardWatched, which the refused values below must leave in place.
    for (RewardCase chosen : {RewardCase::NoInternet, RewardCase::None, RewardCase::CloseReward, RewardCase::RewardWatched}) {
        EXPECT_TRUE(m_options.Set("Game", "RewardCase", static_cast<int>(chosen)));
        EXPECT_EQ(m_config->RewardCase(), chosen);
        EXPECT_EQ(m_options.Get("Game", "RewardCase"), static_cast<int>(chosen));
    }
    // Valid values run from 0 to 3. Unlike the level number, a value outside the range is refused
    // and not clamped.
    EXPECT_FALSE(m_options.Set("Game", "RewardCase", 4));
    EXPECT_FALSE(m_options.Set("Game", "RewardCase", -1));
    EXPECT_EQ(m_config->RewardCase(), RewardCase::RewardWatched);
}

}  // namespace
