#pragma once
// The ad-mediation package as one agent object: start-up, interstitials, rewarded videos and
// a banner, and the notifications it sends back. Every call and every notification is on the
// main thread; a notification never comes inside the call that caused it.

#include "platform/rx/Event.h"

#include <string>
#include <vector>

namespace Sdk {

enum class AdUnit { RewardedVideo, Interstitial, Banner };

class IAdMediationAgent {
public:
    virtual ~IAdMediationAgent() = default;

    virtual void SetAdaptersDebug(bool enabled) = 0;
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // A banner of the standard size at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // Error payloads are the package's integer codes; rewarded and clicked name the placement.
    Rx::EventSource<bool>& OnRewardedVideoAvailabilityChanged() { return m_rewardedVideoAvailabilityChanged; }
    Rx::EventSource<>& OnRewardedVideoAdOpened() { return m_rewardedVideoAdOpened; }
    Rx::EventSource<>& OnRewardedVideoAdClosed() { return m_rewardedVideoAdClosed; }
    Rx::EventSource<const std::string&>& OnRewardedVideoAdRewarded() { return m_rewardedVideoAdRewarded; }
    Rx::EventSource<int>& OnRewardedVideoAdShowFailed() { return m_rewardedVideoAdShowFailed; }
    Rx::EventSource<const std::string&>& OnRewardedVideoAdClicked() { return m_rewardedVideoAdClicked; }
    Rx::EventSource<>& OnInterstitialAdClicked() { return m_interstitialAdClicked; }
    Rx::EventSource<>& OnInterstitialAdReady() { return m_interstitialAdReady; }
    Rx::EventSource<int>& OnInterstitialAdLoadFailed() { return m_interstitialAdLoadFailed; }
    Rx::EventSource<int>& OnInterstitialAdShowFailed() { return m_interstitialAdShowFailed; }
    Rx::EventSource<>& OnInterstitialAdClosed() { return m_interstitialAdClosed; }
    Rx::EventSource<>& OnBannerAdLoaded() { return m_bannerAdLoaded; }
    Rx::EventSource<int>& OnBannerAdLoadFailed() { return m_bannerAdLoadFailed; }
    Rx::EventSource<>& OnBannerAdClicked() { return m_bannerAdClicked; }

protected:
    Rx::Event<bool> m_rewardedVideoAvailabilityChanged;
    Rx::Event<> m_rewardedVideoAdOpened;
    Rx::Event<> m_rewardedVideoAdClosed;
    Rx::Event<const std::string&> m_rewardedVideoAdRewarded;
    Rx::Event<int> m_rewardedVideoAdShowFailed;
    Rx::Event<const std::string&> m_rewardedVideoAdClicked;
    Rx::Event<> m_interstitialAdClicked;
    Rx::Event<> m_interstitialAdReady;
    Rx::Event<int> m_interstitialAdLoadFailed;
    Rx::Event<int> m_interstitialAdShowFailed;
    Rx::Event<> m_interstitialAdClosed;
    Rx::Event<> m_bannerAdLoaded;
    Rx::Event<int> m_bannerAdLoadFailed;
    Rx::Event<> m_bannerAdClicked;
};

}  // namespace Sdk
