#pragma once
// The default ad service where no ad network is bound: it plays no ads. Interstitials
// "succeed" at once without an event; a rewarded video ends after the configured delay
// with the outcome the simulation config chooses. Main thread only.

#include "core/ads/IAds.h"
#include "core/ads/ZarvoAdsSimulationConfig.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <string>

namespace Modules::Core::Scripts {

class ZarvoAdsSimulator final : public Zarvo::Core::Ads::IAds {
public:
    template <class... Args>
    using EventSource = Zarvo::Core::EventSource<Args...>;

    EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_availabilityChanged; }
    EventSource<>& EventOnRewardedVideoAdShowFailed() override { return m_showFailed; }
    EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return m_started; }
    EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return m_rewarded; }
    EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return m_rewardedClicked; }
    EventSource<>& EventOnInterstitialAdClickedEvent() override { return m_interstitialClicked; }
    EventSource<>& EventOnInterstitialAdClosedEvent() override { return m_interstitialClosed; }
    EventSource<>& EventOnBannerAdClickedEvent() override { return m_bannerClicked; }

    bool IsRewardedVideoAvailable() const override { return GetRewardAvailability(); }
    bool IsInterstitialAvailable() const override { return true; }
    void TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()> onFinished,
                              std::function<void()> onFinishedSuccess, std::function<void(const std::string&)> onError,
                              const std::string& placement) override;
    bool ShowInterstitial(const std::string&) override { return true; }
    void DisplayBanner() override {}
    void HideBanner() override {}
    void ClearInterstitialTimer() override {}

    // The callback of the current video for the configured outcome (none for None).
    std::function<void()> GetCallback() const;
    void InvokeSimulation(std::function<void()> callback);

    std::function<void()> RewardWatchedCallback;
    std::function<void()> RewardClosedCallback;
    std::function<void()> NoInternetCallback;

    std::shared_ptr<ZarvoAdsSimulationConfig> m_simulationConfig;  // injected

private:
    using RewardCase = ZarvoAdsSimulationConfig::AdsRewardCase;

    RewardCase Case() const;
    bool GetRewardAvailability() const { return Case() != RewardCase::NoInternet; }

    Zarvo::Core::Event<bool> m_availabilityChanged;
    Zarvo::Core::Event<> m_showFailed;
    Zarvo::Core::Event<> m_started;
    Zarvo::Core::Event<> m_rewarded;
    Zarvo::Core::Event<> m_rewardedClicked;
    Zarvo::Core::Event<> m_interstitialClicked;
    Zarvo::Core::Event<> m_interstitialClosed;
    Zarvo::Core::Event<> m_bannerClicked;
    bool m_isRewardShowing = false;
    Rx::Subscription m_endTimer;
};

}  // namespace Modules::Core::Scripts
