#pragma once
// The ad service over an ad network, whatever the network: the interstitial cooldown, reloads
// of interstitials that failed to load (a bounded number in a row), the rewarded-video
// bookkeeping that turns the network's separate "closed" and "rewarded" into one success
// callback, the banner's loaded state, the "no_ads" switch, and an analytics event for every
// step. A derived class maps the operations below onto its network and calls the handlers
// from the network's notifications. Main thread only.
//
// Timers are kept on the unscaled clock, so no tween kill and no time scale of 0 can leave
// interstitials blocked: a cooldown is a time interstitials stay blocked until (overlapping
// cooldowns end at the latest end), and a reload is a frame timer on unscaled time.

#include "core/ads/IAds.h"
#include "platform/di/IInitializable.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <string>

class AbstractAdConfig;
namespace Zarvo::Core::Analytics {
class IAnalytics;
}

class AbstractAdManager : public Zarvo::Core::Ads::IAds, public DI::IInitializable {
public:
    static constexpr const char* kNoAdsKey = "no_ads";

    Rx::EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_availabilityChanged; }
    Rx::EventSource<>& EventOnRewardedVideoAdShowFailed() override { return m_rewardedShowFailed; }
    Rx::EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return m_rewardedStarted; }
    Rx::EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return m_rewardedRewarded; }
    Rx::EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return m_rewardedClicked; }
    Rx::EventSource<>& EventOnInterstitialAdClickedEvent() override { return m_interstitialClicked; }
    Rx::EventSource<>& EventOnInterstitialAdClosedEvent() override { return m_interstitialClosed; }
    Rx::EventSource<>& EventOnBannerAdClickedEvent() override { return m_bannerClicked; }

    bool IsRewardedVideoAvailable() const override { return IsRewardedVideoReady(); }
    bool IsInterstitialAvailable() const override { return IsInterstitialReady(); }
    void TryShowRewardedVideo(std::function<void()> closedCommonAction, std::function<void()> finishedCommonAction,
                              std::function<void()> finishedSuccessAction,
                              std::function<void(const std::string&)> errorAction, const std::string& placement) override;
    bool ShowInterstitial(const std::string& placement) override;
    void DisplayBanner() override;
    void ClearInterstitialTimer() override { CoolDownInterstitial(); }
    std::string InterstitialRefusal() const override { return m_interstitialRefusal; }

    // Once, after injection.
    void Initialize() override { OnInitialize(); }

    // False when the preference store holds a non-zero "no_ads".
    static bool HasAds();
    // Interstitials are blocked now.
    bool IsInterstitialCooldown() const;

    // The network's notifications.
    void RewardedVideoAvailabilityChangedEvent(bool isAvailable);
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClickedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdShowFailedEvent(const std::string& errorCode);
    void InterstitialAdLoadFailedEvent();
    void InterstitialAdShowFailedEvent(const std::string& errorCode);
    void InterstitialAdClosedEvent();
    void InterstitialAdReadyEvent();
    void InterstitialAdClickedEvent();
    void BannerAdLoadedEvent();
    void BannerAdClickedEvent();
    void BannerAdLoadFailedEvent(const std::string& errorCode);

    std::shared_ptr<AbstractAdConfig> m_adsConfig;                    // injected
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> m_analytics;  // injected

protected:
    virtual void ShowRewardedVideo() = 0;
    virtual void ShowInterstitial() = 0;  // for m_placement
    virtual void ShowBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadBanner() = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void OnInitialize() = 0;

    std::string m_placement;  // of the last accepted interstitial or rewarded video
    bool m_isBannerLoaded = false;

private:
    // Starts a cooldown; one under way ends at the later of the two ends.
    void CoolDownInterstitial();
    void ReloadInterstitial();
    // "fail_reason" first, then "placement" when there is one.
    void Send(const char* name, const std::string* failReason = nullptr, bool withPlacement = true);
    // The success of the current video, once.
    void CompleteRewardedVideo();

    Rx::Event<bool> m_availabilityChanged;
    Rx::Event<> m_rewardedShowFailed;
    Rx::Event<> m_rewardedStarted;
    Rx::Event<> m_rewardedRewarded;
    Rx::Event<> m_rewardedClicked;
    Rx::Event<> m_interstitialClicked;
    Rx::Event<> m_interstitialClosed;
    Rx::Event<> m_bannerClicked;

    int m_interstitialReloadAttempts = 0;
    double m_interstitialBlockedUntil = 0.0;  // unscaled time
    Rx::Subscription m_reload;
    std::string m_interstitialRefusal;

    bool m_RewardedVideoAdClosed = false;
    bool m_RewardedVideoAdRewarded = false;
    std::function<void()> m_onRewardedVideoAdClosedCommonAction;
    std::function<void()> m_onRewardedVideoAdFinishedCommonAction;
    std::function<void()> m_onRewardedVideoAdFinishedSuccessAction;
    std::function<void(const std::string&)> m_onRewardedVideoAdErrorAction;
};
