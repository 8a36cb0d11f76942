/*
 * Turns show requests and network notifications into cooldowns, reloads, callbacks and analytics
 * events. An accepted request stores its placement and goes to a hook of the derived class; the
 * network's answers come back through the handlers whose names end in Event. A closed interstitial
 * or a failed show loads the next one at once, while a failed load goes through the delayed
 * reload. The rewarded-video handlers share two flags and four stored callbacks, which let
 * "closed" and "rewarded" come in either order. The config and the analytics must be injected
 * before use.
 */
#include "core/ads/AbstractAdManager.h"

#include "core/ads/AbstractAdConfig.h"
#include "core/analytics/IAnalytics.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx_frame/FrameTimers.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using Zarvo::Core::Analytics::AnalyticsType;
using Zarvo::Core::Analytics::Parameters;

const bool registered = Reflect::Register<AbstractAdManager>("AbstractAdManager")
                            .Inject("m_adsConfig", &AbstractAdManager::m_adsConfig)
                            .Inject("m_analytics", &AbstractAdManager::m_analytics);

// Calls the callback and leaves `slot` empty, so it runs at most once.
template <class F, class... Args>
void CallAndForget(F& slot, Args&&... args) {
    // The slot is emptied before the call, so a callback that starts another video and fills the
    // slot again keeps its new entry.
    F callback = std::exchange(slot, F());
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

// A missing preference reads as 0, so ads are on by default.
bool AbstractAdManager::HasAds() { return Engine::PlayerPrefs::GetInt(kNoAdsKey, 0) == 0; }

// The slack is added to the current time, so a clock that is within it of the end already counts
// as past the cooldown.
bool AbstractAdManager::IsInterstitialCooldown() const {
    return Engine::Time::UnscaledTime() + Engine::Time::kSlack < m_interstitialBlockedUntil;
}

void AbstractAdManager::Send(const char* name, const std::string* failReason, bool withPlacement) {
    Parameters parameters;
    if (failReason != nullptr) parameters.Set("fail_reason", *failReason);
    if (withPlacement && !m_placement.empty()) parameters.Set("placement", m_placement);
    std::optional<Parameters> given;
    // An event without parameters is sent with an empty optional, not with an empty set.
    if (!parameters.Empty()) given = std::move(parameters);
    m_analytics->CustomEvent(name, std::move(given), AnalyticsType::Default, true);
}

bool AbstractAdManager::ShowInterstitial(const std::string& placement) {
    m_interstitialRefusal.clear();
    if (IsInterstitialCooldown()) {
        Engine::Debug::Log("Interstitial Cooldown");
        m_interstitialRefusal = "cooldown";
        return false;
    }
    // Readiness is tested first when the refusal is named: with ads switched off and nothing
    // loaded the reason is "not_ready", not "no_ads".
    const bool ready = IsInterstitialReady();
    if (HasAds() && ready) {
        // Stored before the event and the hook, since Send and the derived class both read it from
        // the member.
        m_placement = placement;
        Send("ad_interstitial_start");
        ShowInterstitial();
        return true;
    }
    if (!ready) {
        Engine::Debug::Log("!IsInterstitialReady()");
        m_interstitialRefusal = "not_ready";
    } else {
        m_interstitialRefusal = "no_ads";
    }
    return false;
}

void AbstractAdManager::CoolDownInterstitial() {
    const double timeout = m_adsConfig->InterstitialTimeout();
    // Blocked until 100 at time 80, a timeout of 30 moves the end to 110, while a timeout of 10
    // leaves it at 100.
    m_interstitialBlockedUntil = std::max(m_interstitialBlockedUntil, Engine::Time::UnscaledTime() + timeout);
}

void AbstractAdManager::ReloadInterstitial() {
    // The count rises when a reload timer fires and returns to 0 when an interstitial is ready.
    // With a maximum of 100, a hundred reloads may follow one another; if the last one fails too,
    // no other is scheduled here.
    if (m_interstitialReloadAttempts >= m_adsConfig->m_intersitialReloadMaxAttempts()) {
        Engine::Debug::Log("Max interstitial reload attempts reached");
        return;
    }
    m_reload = Rx::Timer(m_adsConfig->InterstitialReloadTimeoutSec(), true).Subscribe([this](const Rx::Unit&) {
        ++m_interstitialReloadAttempts;
        LoadInterstitial();
    });
}

void AbstractAdManager::InterstitialAdClosedEvent() {
    // Started before the listeners run, so with a positive timeout a listener that asks for
    // another interstitial is refused.
    CoolDownInterstitial();
    Send("ad_interstitial_show");
    // The user-acquisition events count watched ads from here.
    m_interstitialClosed.Raise();
    LoadInterstitial();
}

void AbstractAdManager::InterstitialAdShowFailedEvent(const std::string& errorCode) {
    Send("ad_interstitial_fail", &errorCode);
    // No cooldown starts here, because the player saw no ad.
    LoadInterstitial();
}

void AbstractAdManager::InterstitialAdReadyEvent() { m_interstitialReloadAttempts = 0; }

void AbstractAdManager::InterstitialAdLoadFailedEvent() { ReloadInterstitial(); }

// The user-acquisition events count ad clicks from the three click events.
void AbstractAdManager::InterstitialAdClickedEvent() { m_interstitialClicked.Raise(); }

void AbstractAdManager::TryShowRewardedVideo(std::function<void()> closedCommonAction,
                                             std::function<void()> finishedCommonAction,
                                             std::function<void()> finishedSuccessAction,
                                             std::function<void(const std::string&)> errorAction,
                                             const std::string& placement) {
    // A refusal reaches just the error callback of this call; the placement and the callbacks
    // stored for an earlier video stay as they are.
    if (!IsRewardedVideoReady()) {
        if (errorAction) errorAction(kRefusedError);
        return;
    }
    m_placement = placement;
    // All four slots are replaced together, so a callback the previous video left uncalled cannot
    // run for this one.
    m_onRewardedVideoAdClosedCommonAction = std::move(closedCommonAction);
    m_onRewardedVideoAdFinishedCommonAction = std::move(finishedCommonAction);
    m_onRewardedVideoAdFinishedSuccessAction = std::move(finishedSuccessAction);
    m_onRewardedVideoAdErrorAction = std::move(errorAction);
    // The last video's close or reward must not complete this one if "opened" never comes.
    m_RewardedVideoAdClosed = false;
    m_RewardedVideoAdRewarded = false;
    Send("ad_rewarded_start");
    ShowRewardedVideo();
}

// Reached from whichever of "closed" and "rewarded" comes second.
void AbstractAdManager::CompleteRewardedVideo() {
    Send("ad_rewarded_show");
    CallAndForget(m_onRewardedVideoAdFinishedSuccessAction);
}

void AbstractAdManager::RewardedVideoAdOpenedEvent() {
    m_rewardedStarted.Raise();
    m_RewardedVideoAdClosed = false;
    m_RewardedVideoAdRewarded = false;
}

// When the reward comes first, the finished callback runs now and the success waits for the close.
// When the close came first, both run here, finished before success.
void AbstractAdManager::RewardedVideoAdRewardedEvent() {
    m_RewardedVideoAdRewarded = true;
    CallAndForget(m_onRewardedVideoAdFinishedCommonAction);
    if (!m_RewardedVideoAdClosed) return;  // the close completes the success
    CompleteRewardedVideo();
    m_rewardedRewarded.Raise();
}

void AbstractAdManager::RewardedVideoAdClosedEvent() {
    m_RewardedVideoAdClosed = true;
    // The cooldown applies with or without a reward.
    CoolDownInterstitial();
    CallAndForget(m_onRewardedVideoAdClosedCommonAction);
    // If the reward arrives after this, "ad_rewarded_show" follows the cancelled event, so one
    // video can send both.
    if (!m_RewardedVideoAdRewarded) {
        // The success stays stored: a reward that comes later still pays out.
        Send("ad_rewarded_cancelled");
        return;
    }
    CompleteRewardedVideo();
}

void AbstractAdManager::RewardedVideoAdShowFailedEvent(const std::string& errorCode) {
    Send("ad_rewarded_fail", &errorCode);
    CallAndForget(m_onRewardedVideoAdErrorAction, errorCode);
    m_rewardedShowFailed.Raise();
}

void AbstractAdManager::RewardedVideoAdClickedEvent() { m_rewardedClicked.Raise(); }

void AbstractAdManager::RewardedVideoAvailabilityChangedEvent(bool isAvailable) { m_availabilityChanged.Raise(isAvailable); }

void AbstractAdManager::DisplayBanner() {
    if (HasAds() && m_isBannerLoaded) {
        ShowBanner();
        return;
    }
    m_isBannerLoaded = false;
    LoadBanner();
}

void AbstractAdManager::BannerAdLoadedEvent() {
    m_isBannerLoaded = true;
    // The stored placement belongs to interstitials and rewarded videos, so banner events are sent
    // without it.
    Send("ad_banner_show", nullptr, false);
}

void AbstractAdManager::BannerAdLoadFailedEvent(const std::string& errorCode) {
    Send("ad_banner_fail", &errorCode, false);
}

void AbstractAdManager::BannerAdClickedEvent() { m_bannerClicked.Raise(); }
