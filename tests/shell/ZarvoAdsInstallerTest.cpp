// The analytics as the game composes them, over the shipped content and the boot scene: the
// senders' object registers once per run.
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

TEST(ZarvoAdsInstaller, TheSendersRegisterOnceAndAReloadedBootSceneAddsNone) {
    StorageTesting::TempDataDir data;
    Engine::RuntimeOptions options;
    options.assetsDir = SANDART_ASSETS_DIR;
    options.dataDir = data.Path();
    options.fixedFrameDelta = 1.0 / 60.0;
    Engine::Runtime runtime(options);
    runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(options.assetsDir));
    std::vector<std::string> problems;
    Assets::AddressableLoader loader(options.assetsDir, Assets::Catalog::Read(options.assetsDir, problems));
    RecordingCollector social, metrics, attribution, product;
    {
        Zarvo::Shell::CompositionRoot root(runtime, &loader);
        root.SetAnalyticsDelivery({&social, &metrics, &attribution, &product, {}});
        root.Install();
        auto proxy = std::dynamic_pointer_cast<Zarvo::Meta::Modules::Analytics::ZarvoAnalyticsProxy>(
            root.Container().Resolve<IAnalytics>());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->Analytics(), ZarvoAdsAnalytics::Instance());
        ASSERT_TRUE(root.LoadBootScene());
        runtime.RunFrames(3);
        const std::string boot = runtime.BuildScenes().front();
        ASSERT_TRUE(root.Scenes().LoadScene(boot, Engine::LoadSceneMode::Single));
        runtime.RunFrames(3);
        root.Container().Resolve<IAnalytics>()->CustomEvent("after_reload", std::nullopt, AnalyticsType::All, false);

        EXPECT_THAT(social.Names(), ElementsAre("after_reload"));
        EXPECT_THAT(metrics.Names(), ElementsAre("after_reload"));
        EXPECT_THAT(product.Names(), ElementsAre("after_reload"));
        EXPECT_THAT(attribution.Names(), ElementsAre("after_reload"));
    }
}

}  // namespace
