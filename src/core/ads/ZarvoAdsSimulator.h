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
    using EventSource = Rx::EventSource<Args...>;

    Rx::EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_availabilityChanged; }
    Rx::EventSource<>& EventOnRewardedVideoAdShowFailed() override { return m_showFailed; }
    Rx::EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return m_started; }
    Rx::EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return m_rewarded; }
    Rx::EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return m_rewardedClicked; }
    Rx::EventSource<>& EventOnInterstitialAdClickedEvent() override { return m_interstitialClicked; }
    Rx::EventSource<>& EventOnInterstitialAdClosedEvent() override { return m_interstitialClosed; }
    Rx::EventSource<>& EventOnBannerAdClickedEvent() override { return m_bannerClicked; }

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

    Rx::Event<bool> m_availabilityChanged;
    Rx::Event<> m_showFailed;
    Rx::Event<> m_started;
    Rx::Event<> m_rewarded;
    Rx::Event<> m_rewardedClicked;
    Rx::Event<> m_interstitialClicked;
    Rx::Event<> m_interstitialClosed;
    Rx::Event<> m_bannerClicked;
    bool m_isRewardShowing = false;
    Rx::Subscription m_endTimer;
};

}  // namespace Modules::Core::Scripts
