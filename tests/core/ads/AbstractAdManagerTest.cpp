// The ad manager's rules over a network the test answers for: rewarded bookkeeping in every
// order of the network's notifications, the analytics events with their parameters, the
// cooldown and the bounded reloads on the unscaled clock, and the "no_ads" switch.
#include "core/ads/AdsTestSupport.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Time.h"
#include "storage/DataModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AdsTesting::RunFrames;
using AdsTesting::RunSeconds;
using testing::ElementsAre;
using testing::ElementsAreArray;

using Managed = AdsTesting::Managed<AdsTesting::TestAdManager>;

// Keeps apart the two ways a rewarded video reports: the callbacks of a single request, as strings
// in order, and the manager's own event, as a count.
struct Callbacks {
    std::vector<std::string> calls;
    int rewardedEvents = 0;
    Rx::Subscription rewarded;

    void Listen(AbstractAdManager& manager) {
        // The handler captures this object, so it must stay where it is while subscribed. The
        // subscription is a member so that it lasts beyond this call.
        rewarded = manager.EventOnRewardedVideoAdRewardedEvent().Add([this] { ++rewardedEvents; });
    }
    void Request(AbstractAdManager& manager, const std::string& placement) {
        AdsTesting::RequestRewarded(manager, calls, placement);
    }
};

TEST(AbstractAdManager, RewardedVideosPayOnceInEitherOrderOfTheNetworksNotifications) {
    // "success" takes both a reward and a close, in either order, and comes last. Where the close
    // arrives first, the video has already been reported as cancelled, and the reward still adds
    // the show event afterwards.
    const struct {
        const char* what;
        std::string placement;
        std::vector<std::string> notifications;
        std::vector<std::string> events, calls;
        int rewardedEvents;
    } cases[] = {
        {"reward then close", "x2", {"opened", "rewarded", "closed"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_show ("placement": "x2"))"},
         {"finished", "closed", "success"}, 0},
        {"close then reward", "x2", {"opened", "closed", "rewarded"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_cancelled ("placement": "x2"))",
          R"(ad_rewarded_show ("placement": "x2"))"},
         {"closed", "finished", "success"}, 1},
        {"closed without a reward", "x2", {"opened", "closed"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_cancelled ("placement": "x2"))"}, {"closed"}, 0},
        {"show failed with a code", "x2", {"failed 1022"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_fail ("fail_reason": "1022", "placement": "x2"))"},
         {"error 1022"}, 0},
        {"an empty placement", "", {"failed 7", "closed"},
         {"ad_rewarded_start ()", R"(ad_rewarded_fail ("fail_reason": "7"))", "ad_rewarded_cancelled ()"}, {"error 7", "closed"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime, manager and recorder for each row, so no notification carries over from
        // the row before.
        Engine::Runtime runtime;
        Managed ads;
        Callbacks callbacks;
        callbacks.Listen(*ads.manager);
        callbacks.Request(*ads.manager, c.placement);
        for (const std::string& n : c.notifications) {
            if (n == "opened") ads.manager->RewardedVideoAdOpenedEvent();
            if (n == "rewarded") ads.manager->RewardedVideoAdRewardedEvent();
            if (n == "closed") ads.manager->RewardedVideoAdClosedEvent();
            // "failed " has seven characters, so "failed 1022" passes on "1022".
            if (n.rfind("failed ", 0) == 0) ads.manager->RewardedVideoAdShowFailedEvent(n.substr(7));
        }
        EXPECT_THAT(ads.analytics->events, ElementsAreArray(c.events));
        EXPECT_THAT(callbacks.calls, ElementsAreArray(c.calls));
        // The manager's event is expected only for a reward that arrives after the close; a reward
        // before it is told through the request's callbacks alone.
        EXPECT_EQ(callbacks.rewardedEvents, c.rewardedEvents);
    }
}

TEST(AbstractAdManager, AVideoNotReadyIsRefusedWithoutAnEventAndAnAcceptedOneForgetsTheLastOnesNotifications) {
    Engine::Runtime runtime;
    Managed ads;
    Callbacks callbacks;
    // The refusal answers the request at once with the code -1 and asks the network for no show.
    ads.manager->rewardedReady = false;
    callbacks.Request(*ads.manager, "x2");
    EXPECT_THAT(callbacks.calls, ElementsAre("error -1"));
    EXPECT_TRUE(ads.analytics->events.empty());
    EXPECT_EQ(ads.manager->shows, 0);

    // The first video closes unrewarded; the network never reports the second one's opening.
    ads.manager->rewardedReady = true;
    callbacks.calls.clear();
    callbacks.Request(*ads.manager, "x2");
    // This leaves a close without a reward. If the next request kept it, the reward for "x3" would
    // complete the pair and report success while the second video is still open.
    ads.manager->RewardedVideoAdClosedEvent();
    callbacks.Request(*ads.manager, "x3");
    ads.manager->RewardedVideoAdRewardedEvent();
    EXPECT_THAT(callbacks.calls, ElementsAre("closed", "finished"));  // no success before its own close
    ads.manager->RewardedVideoAdClosedEvent();
    EXPECT_THAT(callbacks.calls, ElementsAre("closed", "finished", "closed", "success"));
}

TEST(AbstractAdManager, ClosesBlockInterstitialsForTheTimeoutOnTheUnscaledClockAndOverlapsEndAtTheLatestEnd) {
    Engine::LogCapture log;
    // An interstitial is tried at refusedAt and again at acceptedAt. In the third row the second
    // close would end its block at 10 + 5 = 15, but the first holds until 30, so 20 is still
    // refused. In the fourth it moves the end to 20 + 30 = 50, so 35 is refused and 51 accepted.
    const struct {
        const char* what;
        float timeScale;
        std::vector<std::pair<double, float>> closes;  // when an interstitial closes, and the timeout then
        double refusedAt, acceptedAt;
    } cases[] = {
        {"an interstitial's close", 1.0f, {{0.0, 30.0f}}, 10.0, 31.0},
        {"at time scale 0", 0.0f, {{0.0, 30.0f}}, 29.5, 31.0},
        {"a later, shorter cooldown", 1.0f, {{0.0, 30.0f}, {10.0, 5.0f}}, 20.0, 31.0},
        {"a later, longer cooldown", 1.0f, {{0.0, 30.0f}, {20.0, 30.0f}}, 35.0, 51.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Runtime runtime;
        Managed ads;
        // Set after the runtime is made and for every row, as the scale is global. At 0 the block
        // ends only if it is measured on the unscaled clock.
        Engine::Time::SetTimeScale(c.timeScale);
        double now = 0.0;
        // Runs only the time since the last stop, so a row's times must not go backwards.
        const auto until = [&](double at) {
            RunSeconds(runtime, at - now);
            now = at;
        };
        for (const auto& [at, timeout] : c.closes) {
            until(at);
            // Changed before the close, because the close starts the block with the timeout then
            // in force.
            ads.config->m_interstitialTimeout = timeout;  // a remote value may change it meanwhile
            ads.manager->InterstitialAdClosedEvent();
        }
        until(c.refusedAt);
        // The capture is shared by the rows; without this an earlier row's line could satisfy the
        // check.
        log.Clear();
        EXPECT_FALSE(ads.manager->ShowInterstitial("after_step"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Interstitial Cooldown"));
        EXPECT_EQ(ads.manager->InterstitialRefusal(), "cooldown");
        until(c.acceptedAt);
        EXPECT_TRUE(ads.manager->ShowInterstitial("after_step"));
    }
}

TEST(AbstractAdManager, InterstitialsReportTheirStepsAndARewardedCloseBlocksThemToo) {
    Engine::Runtime runtime;
    Engine::LogCapture log;
    Managed ads;
    int closedEvents = 0;
    Rx::Subscription closed = ads.manager->EventOnInterstitialAdClosedEvent().Add([&closedEvents] { ++closedEvents; });
    ads.manager->interstitialReady = false;
    EXPECT_FALSE(ads.manager->ShowInterstitial("after_step"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "!IsInterstitialReady()"));
    ads.manager->interstitialReady = true;
    EXPECT_TRUE(ads.manager->ShowInterstitial("after_step"));
    ads.manager->InterstitialAdShowFailedEvent("520");
    // Accepted straight after the failed show, so a failure starts no cooldown; only the close
    // does.
    EXPECT_TRUE(ads.manager->ShowInterstitial("after_result_screen"));
    ads.manager->InterstitialAdClosedEvent();
    EXPECT_EQ(closedEvents, 1);
    EXPECT_EQ(ads.manager->loads, 2);  // after the failure and after the close
    // The first attempt, refused for want of a ready interstitial, leaves no event. The fail and
    // show events carry the placement of the show they belong to, not the first one asked for.
    EXPECT_THAT(ads.analytics->events,
                ElementsAre(R"(ad_interstitial_start ("placement": "after_step"))",
                            R"(ad_interstitial_fail ("fail_reason": "520", "placement": "after_step"))",
                            R"(ad_interstitial_start ("placement": "after_result_screen"))",
                            R"(ad_interstitial_show ("placement": "after_result_screen"))"));

    // A second manager, so the block seen below can come only from the rewarded video's close and
    // not from the interstitial closed above.
    Managed rewarded;
    Callbacks callbacks;
    callbacks.Request(*rewarded.manager, "x2");
    rewarded.manager->RewardedVideoAdClosedEvent();
    // The timeout is left at the configuration's default. Refused at 29 s and accepted at 30.5 s,
    // so the block has to end between the two.
    RunSeconds(runtime, 29.0);
    EXPECT_FALSE(rewarded.manager->ShowInterstitial("after_step"));
    RunSeconds(runtime, 1.5);
    EXPECT_TRUE(rewarded.manager->ShowInterstitial("after_step"));
}

TEST(AbstractAdManager, FailedLoadsAreRetriedAfterTheWaitUpToTheLimitInARow) {
    Engine::Runtime runtime;
    Engine::LogCapture log;
    Managed ads;
    // A short wait and a low limit keep the run brief; the 0.9 and 1.1 s marks below lie on either
    // side of this one second.
    ads.config->m_interstitialReloadTimeoutSec = 1;
    ads.config->m_interstitialReloadMaxAttempts = 3;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ads.manager->InterstitialAdLoadFailedEvent();
        RunSeconds(runtime, 0.9);
        // Just before the wait ends the count still stands at the earlier attempts; 0.2 s later it
        // has grown by one, so each failure brings a single load, and not at once.
        EXPECT_EQ(ads.manager->loads, attempt - 1);
        RunSeconds(runtime, 0.2);
        EXPECT_EQ(ads.manager->loads, attempt);
    }
    // The fourth failure in a row is past the limit of 3: it logs and schedules nothing, which the
    // five further seconds confirm.
    ads.manager->InterstitialAdLoadFailedEvent();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Max interstitial reload attempts reached"));
    RunSeconds(runtime, 5.0);
    EXPECT_EQ(ads.manager->loads, 3);

    // A ready interstitial starts the count again.
    ads.manager->InterstitialAdReadyEvent();
    // Without the reset this failure would again be over the limit, and the count would stay at 3.
    ads.manager->InterstitialAdLoadFailedEvent();
    RunSeconds(runtime, 1.1);
    EXPECT_EQ(ads.manager->loads, 4);
}

TEST(AbstractAdManager, NoAdsRefusesInterstitialsSilentlyButNotRewardedVideosAndBanners) {
    // The switch is a stored preference, so it goes into a temporary folder and cannot turn off
    // ads in another test. Declared before the runtime, the folder outlives it.
    StorageTesting::TempDataDir data;
    Engine::RuntimeOptions options;
    options.dataDir = data.Path();
    Engine::Runtime runtime(options);
    Engine::LogCapture log;
    Managed ads;
    Engine::PlayerPrefs::SetInt(AbstractAdManager::kNoAdsKey, 1);
    EXPECT_FALSE(ads.manager->ShowInterstitial("after_step"));
    // Unlike the cooldown and an interstitial that is not ready, this refusal writes no log line;
    // the reason can still be asked for, as below.
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(ads.manager->InterstitialRefusal(), "no_ads");
    Callbacks callbacks;
    callbacks.Request(*ads.manager, "x2");
    EXPECT_EQ(ads.manager->shows, 1);
    // Banners go on reporting with the switch on: a failure carries its reason, and a load counts
    // as a show with no parameters.
    ads.manager->BannerAdLoadFailedEvent("606");
    ads.manager->BannerAdLoadedEvent();
    EXPECT_THAT(ads.analytics->events, ElementsAre(R"(ad_rewarded_start ("placement": "x2"))",
                                                   R"(ad_banner_fail ("fail_reason": "606"))", "ad_banner_show ()"));
}

}  // namespace
