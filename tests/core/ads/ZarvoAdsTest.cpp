// The ad simulator's outcomes and the proxy's rewarded-video policy, on frames of 1/60 s.
#include "core/ads/ZarvoAdsProxy.h"
#include "core/ads/AdsTestSupport.h"
#include "core/ads/AdsNotificationSignal.h"
#include "core/ads/ZarvoAdsSimulator.h"
#include "core/analytics/IAnalytics.h"
#include "platform/data/Trace.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/localization/LocalizationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Modules::Core::Scripts::ZarvoAdsSimulationConfig;
using Modules::Core::Scripts::ZarvoAdsSimulator;
using Zarvo::Meta::Modules::Ads::ZarvoAdsProxy;
using Case = ZarvoAdsSimulationConfig::AdsRewardCase;
using testing::ElementsAre;
using AdsTesting::RunFrames;

// What a caller and the simulator's events saw, in order.
struct Journal {
    std::vector<std::string> lines;
    // The handlers capture `this` and write into `lines`, so a journal must not be moved once it
    // listens. Declared last, the subscriptions are destroyed before the lines.
    std::vector<Rx::Subscription> subscriptions;

    // Kept apart from Request so that a test chooses what it sees: without Listen, the journal
    // holds only the callbacks of its own requests.
    void Listen(Zarvo::Core::Ads::IAds& ads) {
        subscriptions.push_back(ads.EventOnRewardedVideoAvailabilityChanged().Add(
            [this](bool available) { lines.push_back(available ? "available" : "unavailable"); }));
        subscriptions.push_back(ads.EventOnRewardedVideoAdStartedEvent().Add([this] { lines.push_back("started"); }));
        subscriptions.push_back(ads.EventOnRewardedVideoAdRewardedEvent().Add([this] { lines.push_back("rewarded"); }));
        subscriptions.push_back(ads.EventOnRewardedVideoAdShowFailed().Add([this] { lines.push_back("show failed"); }));
    }
    // The callbacks keep a reference to `lines`, so the journal has to live until the last of them
    // has run.
    void Request(Zarvo::Core::Ads::IAds& ads, const std::string& placement = "x2") {
        AdsTesting::RequestRewarded(ads, lines, placement);
    }
};

struct Simulated {
    std::shared_ptr<ZarvoAdsSimulationConfig> config = std::make_shared<ZarvoAdsSimulationConfig>();
    std::shared_ptr<ZarvoAdsSimulator> simulator = std::make_shared<ZarvoAdsSimulator>();
    // The simulator and the test share one config object, so a case set on `config` later reaches
    // the simulator.
    Simulated() { simulator->m_simulationConfig = config; }
};

TEST(ZarvoAdsSimulator, EachRewardCaseEndsTheVideoItsOwnWay) {
    // `atOnce` is what is heard before any frame runs, `afterTheDelay` the whole list once the
    // video has ended. A watched video ends in "success" with no "closed", a closed one in
    // "closed" with no "success". The two failing cases are complete at once, so both their lists
    // are the same.
    const struct {
        Case rewardCase;
        std::vector<std::string> atOnce, afterTheDelay;
    } cases[] = {
        {Case::RewardWatched, {"available", "started"}, {"available", "started", "rewarded", "success"}},
        {Case::CloseReward, {"available", "started"}, {"available", "started", "rewarded", "closed"}},
        {Case::NoInternet, {"unavailable", "show failed", "error -1"}, {"unavailable", "show failed", "error -1"}},
        {Case::None, {"error -1"}, {"error -1"}},
    };
    for (const auto& c : cases) {
        // The enum is cast so that a failure names the case by its number.
        SCOPED_TRACE(static_cast<int>(c.rewardCase));
        Engine::Runtime runtime;
        Simulated ads;
        ads.config->SetRewardCase(c.rewardCase);
        Journal journal;
        journal.Listen(*ads.simulator);
        journal.Request(*ads.simulator);
        EXPECT_EQ(journal.lines, c.atOnce);
        RunFrames(runtime, 17);  // 0.28 s: still playing
        EXPECT_EQ(journal.lines, c.atOnce);
        // Frame 19 is at about 0.317 s and frame 17 at 0.283 s, so the end of the video is pinned
        // between them.
        RunFrames(runtime, 2);
        EXPECT_EQ(journal.lines, c.afterTheDelay);
        // Only NoInternet makes the video unavailable. With None the service still reports one,
        // although every request fails.
        EXPECT_EQ(ads.simulator->IsRewardedVideoAvailable(), c.rewardCase != Case::NoInternet);
    }
}

TEST(ZarvoAdsSimulator, OneVideoAtATimeAndInterstitialsSucceedWithoutAnEvent) {
    Engine::Runtime runtime;
    Simulated ads;
    Journal journal;
    // Listens only to prove silence: if the event were raised, "interstitial closed" would show up
    // in the lists below.
    Rx::Subscription closed =
        ads.simulator->EventOnInterstitialAdClosedEvent().Add([&journal] { journal.lines.push_back("interstitial closed"); });
    journal.Request(*ads.simulator);
    // No frame has run since the first request, so this one meets a video still playing and fails
    // with -1. The first is untouched and ends in "success" later.
    journal.Request(*ads.simulator);
    EXPECT_THAT(journal.lines, ElementsAre("error -1"));
    // Accepted even while the rewarded video plays, and without disturbing it.
    EXPECT_TRUE(ads.simulator->ShowInterstitial("after_step"));
    RunFrames(runtime, 30);
    EXPECT_THAT(journal.lines, ElementsAre("error -1", "success"));
    journal.Request(*ads.simulator);  // the last one ended: the next may play
    RunFrames(runtime, 30);
    EXPECT_THAT(journal.lines, ElementsAre("error -1", "success", "success"));
}

// The notifications the proxy has for the player, as the UI side would hear them.
struct Board {
    DI::Container container;
    std::shared_ptr<DI::SignalBus> bus;
    std::vector<std::string> shown;
    // Declared after `shown`, which its handler writes to, so it is destroyed first.
    DI::SignalSubscription subscription;

    Board() {
        DI::SignalBusInstaller::Install(container);
        container.DeclareSignal<Zarvo::Core::Ads::AdsNotificationSignal>();
        bus = container.Resolve<DI::SignalBus>();
        // std::to_string prints six decimals, so a life time of 2 reads "2.000000" in the
        // expectations.
        subscription = bus->Subscribe<Zarvo::Core::Ads::AdsNotificationSignal>(
            [this](const Zarvo::Core::Ads::AdsNotificationSignal& s) { shown.push_back(s.message + " " + std::to_string(s.lifeTime)); });
    }
};

struct Proxied : Simulated {
    std::shared_ptr<AdsTesting::RecordingAnalytics> analytics = std::make_shared<AdsTesting::RecordingAnalytics>();
    Board board;
    // The base struct is complete before the members are made, so `simulator` is already set here.
    // `board` and `analytics` come earlier and so outlive the proxy that uses them.
    ZarvoAdsProxy proxy{simulator};
    Proxied() {
        proxy.Analytics = analytics;
        proxy.SignalBus = board.bus;
    }
};

TEST(ZarvoAdsProxy, OneRewardedVideoAtATimeAndNoneWithinHalfASecondOfTheLast) {
    Engine::Runtime runtime;
    Proxied ads;
    Journal journal;
    journal.Request(ads.proxy);
    EXPECT_TRUE(ads.proxy.IsUnderShowing);
    // This refusal must not clear the flag of the running video: the reason read below is still
    // UnderShowing, and the first request still gets its "success".
    journal.Request(ads.proxy);  // the same frame: refused at once, nobody told
    EXPECT_THAT(journal.lines, ElementsAre("error -1"));
    EXPECT_EQ(ads.proxy.GetCantShow(), ZarvoAdsProxy::CantShowReason::UnderShowing);
    // 19 frames, about 0.317 s, are just enough for the simulated video to end.
    RunFrames(runtime, 19);
    EXPECT_THAT(journal.lines, ElementsAre("error -1", "success"));
    EXPECT_FALSE(ads.proxy.IsUnderShowing);

    RunFrames(runtime, 24);  // 0.4 s after the end
    EXPECT_EQ(ads.proxy.GetCantShow(), ZarvoAdsProxy::CantShowReason::Timer);
    // A refusal by the timer also reaches the caller as error -1, and it does not restart the
    // wait: 12 frames later the proxy is free again.
    journal.Request(ads.proxy);
    EXPECT_THAT(journal.lines, ElementsAre("error -1", "success", "error -1"));
    RunFrames(runtime, 12);  // 0.6 s after the end
    EXPECT_EQ(ads.proxy.GetCantShow(), ZarvoAdsProxy::CantShowReason::None);
    // Refusals for a running video or for the timer stay between the proxy and the caller. Only a
    // missing video, in the next test, reaches analytics and the player.
    EXPECT_TRUE(ads.analytics->events.empty());
    EXPECT_TRUE(ads.board.shown.empty());
}

TEST(ZarvoAdsProxy, NoVideoAvailableIsReportedOnceAndRefused) {
    Engine::Runtime runtime;
    Proxied ads;
    ads.config->SetRewardCase(Case::NoInternet);
    Journal journal;
    // Had the simulator been asked to play, "unavailable" and "show failed" would stand in the
    // journal too.
    journal.Listen(ads.proxy);
    std::vector<Engine::Trace::Json> traced;
    // Takes in every trace event, whatever its type, so the count of two below means one for each
    // request and nothing else.
    Engine::Trace::Listener previous =
        Engine::Trace::SetListener([&traced](const Engine::Trace::Json& event) { traced.push_back(event); });
    journal.Request(ads.proxy, "double_coins");
    // An empty placement is left out of the event instead of being printed as an empty value.
    // Coming in the same frame, this request also shows that a refusal does not block the next
    // one: it gets its own event and notification.
    journal.Request(ads.proxy, "");
    Engine::Trace::SetListener(previous);
    // The proxy asks first, so the simulator is never asked to play.
    EXPECT_THAT(journal.lines, ElementsAre("error -1", "error -1"));
    EXPECT_FALSE(ads.proxy.IsUnderShowing);
    EXPECT_THAT(ads.analytics->events, ElementsAre(R"(ad_rewarded_fail ("fail_reason": "-1", "placement": "double_coins"))",
                                                   R"(ad_rewarded_fail ("fail_reason": "-1"))"));
    EXPECT_THAT(ads.board.shown, ElementsAre("Error, try again 2.000000", "Error, try again 2.000000"));
    // Must be an ASSERT, as the lines below index into the list.
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["type"], "ad");
    EXPECT_EQ(traced[0]["operation"], "try_show_rewarded_video");
    EXPECT_EQ(traced[0]["result"], "not_available");
    // The trace names the wrapped service, not the proxy.
    EXPECT_EQ(traced[0]["implementation"], "ZarvoAdsSimulator");
}

// The "try again" text in the player's language, the English words when no source has it.
TEST(ZarvoAdsProxy, TheTryAgainNotificationIsTranslated) {
    Engine::RuntimeOptions options;
    // The translation comes from the assets. The test above runs without this directory and gets
    // the English words.
    options.assetsDir = std::string(SANDART_TEST_SOURCE_DIR) + "/../assets";
    Engine::Runtime runtime(options);
    // The source is named, then loaded, and the language chosen, all before the request that makes
    // the notification.
    Localization::LocalizationManager::GlobalSources() = {"Terms"};
    Localization::LocalizationManager::UpdateSources();
    Localization::LocalizationManager::SetLanguageAndCode("French", "fr", false);
    Proxied ads;
    ads.config->SetRewardCase(Case::NoInternet);
    Journal journal;
    journal.Request(ads.proxy);
    EXPECT_THAT(ads.board.shown, ElementsAre("Erreur, réessayez 2.000000"));
}

// A wrapped service that never ends a video: past the time limit the caller hears of a
// failure once, the video's late callbacks are dropped and the next request may play.
TEST(ZarvoAdsProxy, AVideoTheServiceNeverEndsCountsAsFailedAfterTheTimeLimit) {
    Engine::Runtime runtime;
    // This manager only counts the shows it is asked for, so the video ends only when the test
    // raises the network's events itself.
    AdsTesting::Managed<AdsTesting::TestAdManager> managed;
    ZarvoAdsProxy proxy(managed.manager);
    Journal journal;
    journal.Request(proxy);
    // Stops one second short of the limit; the 2 s that follow end one second past it.
    AdsTesting::RunSeconds(runtime, ZarvoAdsProxy::kRewardedTimeLimit - 1.0);
    EXPECT_TRUE(proxy.IsUnderShowing);
    EXPECT_TRUE(journal.lines.empty());
    AdsTesting::RunSeconds(runtime, 2.0);
    EXPECT_FALSE(proxy.IsUnderShowing);
    EXPECT_THAT(journal.lines, ElementsAre("error -1"));
    // The late reward and close are raised on the manager as the network would. "finished" still
    // gets through, while "closed" and "success" are held back because the caller has already been
    // told of a failure.
    managed.manager->RewardedVideoAdRewardedEvent();
    managed.manager->RewardedVideoAdClosedEvent();
    EXPECT_THAT(journal.lines, ElementsAre("error -1", "finished"));  // the finish is not the proxy's to end
    // One second is more than the half second pause, so neither the timeout nor the late callbacks
    // leave the proxy blocked.
    AdsTesting::RunSeconds(runtime, 1.0);
    EXPECT_EQ(proxy.GetCantShow(), ZarvoAdsProxy::CantShowReason::None);
}

// The service may end a video after the proxy that asked for it is gone (a torn-down run).
TEST(ZarvoAdsProxy, AVideoEndingAfterTheProxyIsGoneCallsNothing) {
    Engine::Runtime runtime;
    AdsTesting::Managed<AdsTesting::TestAdManager> managed;
    // Held by pointer so that it can be destroyed in the middle of the video, while the manager
    // lives on.
    auto proxy = std::make_unique<ZarvoAdsProxy>(managed.manager);
    Journal journal;
    journal.Request(*proxy);
    managed.manager->RewardedVideoAdClosedEvent();  // closed before the reward: the success stays stored
    proxy.reset();
    // The reward completes the video and would now set off the stored success. That callback must
    // notice the proxy is gone; "finished" does not depend on the proxy and still arrives.
    managed.manager->RewardedVideoAdRewardedEvent();
    EXPECT_THAT(journal.lines, ElementsAre("closed", "finished"));
}

}  // namespace
