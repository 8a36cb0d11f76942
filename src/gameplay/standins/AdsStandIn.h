#pragma once
// STAND-IN for the ad service until the ad manager and its simulator exist: no SDK, no
// cooldown, no analytics of its own. Replaced by them; keep it small.
//
// Interstitials are available unless the settings say otherwise. A shown interstitial closes
// (EventOnInterstitialAdClosedEvent) in the AfterInput step of the frame `closeAfterFrames`
// frames after the one that showed it, like an ad that covers the screen for a moment; with
// 0 it closes within ShowInterstitial, before that call returns. Rewarded videos are never
// available: TryShowRewardedVideo reports an error at once. Banners do nothing.
//
// Every call is written to the trace as "ad" with "operation", "placement" (when the call
// has one) and "result". Main thread only; the closing hook needs a current runtime (without
// one, interstitials close at once).

#include "core/ads/IAds.h"
#include "platform/engine/scene/Runtime.h"

#include <string>
#include <vector>

namespace Zarvo::Core::Ads {

class AdsStandIn final : public IAds {
public:
    struct Settings {
        bool interstitialAvailable = true;
        int closeAfterFrames = 1;  // 0: closes within ShowInterstitial
    };

    AdsStandIn() = default;
    explicit AdsStandIn(Settings settings) : m_settings(settings) {}

    EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_rewardedAvailabilityChanged; }
    EventSource<>& EventOnRewardedVideoAdShowFailed() override { return m_rewardedShowFailed; }
    EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return m_rewardedStarted; }
    EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return m_rewardedRewarded; }
    EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return m_rewardedClicked; }
    EventSource<>& EventOnInterstitialAdClickedEvent() override { return m_interstitialClicked; }
    EventSource<>& EventOnInterstitialAdClosedEvent() override { return m_interstitialClosed; }
    EventSource<>& EventOnBannerAdClickedEvent() override { return m_bannerClicked; }

    bool IsRewardedVideoAvailable() const override;
    bool IsInterstitialAvailable() const override;
    void TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()> onFinished,
                              std::function<void()> onFinishedSuccess, std::function<void(const std::string&)> onError,
                              const std::string& placement) override;
    bool ShowInterstitial(const std::string& placement) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void ClearInterstitialTimer() override;

private:
    struct Open {
        std::string placement;
        long long closeFrame;
    };

    void Close(const std::string& placement);
    void CloseDue();

    Settings m_settings;
    Event<bool> m_rewardedAvailabilityChanged;
    Event<> m_rewardedShowFailed;
    Event<> m_rewardedStarted;
    Event<> m_rewardedRewarded;
    Event<> m_rewardedClicked;
    Event<> m_interstitialClicked;
    Event<> m_interstitialClosed;
    Event<> m_bannerClicked;
    std::vector<Open> m_open;  // in the order they were shown
    Engine::FrameHook m_closeHook;  // registered while an interstitial is open
};

}  // namespace Zarvo::Core::Ads
