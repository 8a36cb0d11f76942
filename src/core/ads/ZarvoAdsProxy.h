#pragma once
// Wraps whatever ad service is bound and forwards everything, adding one policy for rewarded
// videos: one at a time, none within half a second of the last one's end, and when none is
// available an "ad_rewarded_fail" event. Every call is written to the trace here, at the
// contract, with the name of the service behind it. Main thread only.
//
// Not yet here: the "try again" notification board for an unavailable video (it needs the
// UI manager).

#include "core/ads/IAds.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Zarvo::Core::Analytics {
class IAnalytics;
}

namespace Zarvo::Meta::Modules::Ads {

class ZarvoAdsProxy final : public Zarvo::Core::Ads::IAds {
public:
    template <class... Args>
    using EventSource = Rx::EventSource<Args...>;

    enum class CantShowReason : std::int32_t { None = 0, UnderShowing = 1, NotAvailable = 2, Timer = 3 };

    // Seconds after a rewarded video's end before the next may start.
    static constexpr double kRewardedGap = 0.5;

    explicit ZarvoAdsProxy(std::shared_ptr<Zarvo::Core::Ads::IAds> ads) : Ads(std::move(ads)) {}

    Rx::EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override {
        return Ads->EventOnRewardedVideoAvailabilityChanged();
    }
    Rx::EventSource<>& EventOnRewardedVideoAdShowFailed() override { return Ads->EventOnRewardedVideoAdShowFailed(); }
    Rx::EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return Ads->EventOnRewardedVideoAdStartedEvent(); }
    Rx::EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return Ads->EventOnRewardedVideoAdRewardedEvent(); }
    Rx::EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return Ads->EventOnRewardedVideoAdClickedEvent(); }
    Rx::EventSource<>& EventOnInterstitialAdClickedEvent() override { return Ads->EventOnInterstitialAdClickedEvent(); }
    Rx::EventSource<>& EventOnInterstitialAdClosedEvent() override { return Ads->EventOnInterstitialAdClosedEvent(); }
    Rx::EventSource<>& EventOnBannerAdClickedEvent() override { return Ads->EventOnBannerAdClickedEvent(); }

    bool IsRewardedVideoAvailable() const override;
    bool IsInterstitialAvailable() const override;
    void TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()> onFinished,
                              std::function<void()> onFinishedSuccess, std::function<void(const std::string&)> onError,
                              const std::string& placement) override;
    bool ShowInterstitial(const std::string& placement) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void ClearInterstitialTimer() override;

    CantShowReason GetCantShow() const;

    std::shared_ptr<Zarvo::Core::Ads::IAds> Ads;
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> Analytics;  // injected
    bool IsUnderShowing = false;
    double LastShowingTime = -1.0;  // real time since start at which the last rewarded video ended

private:
    void Trace(std::string_view operation, const std::string* placement, nlohmann::json result) const;
    // `callback` preceded by the end of the video: not showing any more, and when it ended.
    std::function<void()> Ending(std::function<void()> callback);
};

}  // namespace Zarvo::Meta::Modules::Ads
