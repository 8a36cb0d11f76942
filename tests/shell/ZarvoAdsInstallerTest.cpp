// The analytics as the game composes them, over the shipped content and the boot scene: the
// senders' object registers before the first launch's "bi_install", once per run.
#include "shell/ZarvoAdsInstaller.h"

#include "core/analytics/ZarvoAdsAnalytics.h"
#include "core/analytics/ZarvoAnalyticsProxy.h"
#include "core/analytics/AnalyticsTesting.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/Runtime.h"
#include "shell/CompositionRoot.h"
#include "storage/DataModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using AnalyticsTesting::RecordingCollector;
using testing::ElementsAre;
using namespace Zarvo::Core::Analytics;

// The game is composed on an empty data folder, so this run counts as a first launch. The boot
// scene is loaded, then loaded again, and each collector's list of event names shows what was sent
// over the whole run.
TEST(ZarvoAdsInstaller, TheFirstLaunchReachesTheSendersOnceAndAReloadedBootSceneAddsNone) {
    StorageTesting::TempDataDir data;
    Engine::RuntimeOptions options;
    options.assetsDir = SANDART_ASSETS_DIR;
    options.dataDir = data.Path();
    options.fixedFrameDelta = 1.0 / 60.0;
    Engine::Runtime runtime(options);
    runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(options.assetsDir));
    std::vector<std::string> problems;
    Assets::AddressableLoader loader(options.assetsDir, Assets::Catalog::Read(options.assetsDir, problems));
    // Declared outside the block below because the root is handed their addresses, as it is the
    // loader's: they have to outlive it.
    RecordingCollector social, metrics, attribution, product;
    {
        Zarvo::Shell::CompositionRoot root(runtime, &loader);
        root.SetAnalyticsDelivery({&social, &metrics, &attribution, &product, [] { return std::string("device-7"); }});
        root.Install();
        auto proxy = std::dynamic_pointer_cast<Zarvo::Meta::Modules::Analytics::ZarvoAnalyticsProxy>(
            root.Container().Resolve<IAnalytics>());
        ASSERT_NE(proxy, nullptr);
        // The container hands out the proxy, and behind it sits the same object that the static
        // Instance() returns, so both ways in reach one set of senders.
        EXPECT_EQ(proxy->Analytics(), ZarvoAdsAnalytics::Instance());
        ASSERT_TRUE(root.LoadBootScene());
        runtime.RunFrames(3);
        const std::string boot = runtime.BuildScenes().front();
        // Single mode replaces the loaded scene, so the boot scene's objects are made anew; had
        // they registered a second time, the lists below would hold repeated launch events.
        ASSERT_TRUE(root.Scenes().LoadScene(boot, Engine::LoadSceneMode::Single));
        runtime.RunFrames(3);
        // A marker sent last. ElementsAre compares whole lists, so finding it directly after the
        // launch events shows that the reload added nothing and that all four collectors still
        // receive.
        root.Container().Resolve<IAnalytics>()->CustomEvent("after_reload", std::nullopt, AnalyticsType::All, false);

        EXPECT_THAT(social.Names(), ElementsAre("bi_install", "after_reload"));
        EXPECT_THAT(metrics.Names(), ElementsAre("bi_install", "after_reload"));
        EXPECT_THAT(product.Names(), ElementsAre("bi_install", "after_reload"));
        // Attribution gets no "bi_install": its launch shows as two session events instead.
        EXPECT_THAT(attribution.Names(), ElementsAre("sessions_start_1", "day_1_session", "after_reload"));
        ASSERT_FALSE(social.m_tracked.empty());
        const Sdk::EventParameters& install = social.m_tracked[0].parameters;
        ASSERT_GE(install.size(), 3u);
        EXPECT_EQ(install[0], (Sdk::EventParameters::value_type{"appsflyer_device_id", "device-7"}));
        EXPECT_EQ(install[1].first, "secs_in_game");
        // The data folder began empty, so this session is number 1.
        EXPECT_EQ(install[2], (Sdk::EventParameters::value_type{"session_id", 1}));
    }
}

}  // namespace
