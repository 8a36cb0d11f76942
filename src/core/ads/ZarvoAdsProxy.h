#pragma once
// Wraps whatever ad service is bound and forwards everything, adding one policy for rewarded
// videos: one at a time, none within half a second of the last one's end, and when none is
// available an "ad_rewarded_fail" event and a "try again" notification for the player (an
// AdsNotificationSignal on the bus, which the UI side shows). A video the service has not
// ended kRewardedTimeLimit seconds after it was accepted counts as failed: the caller hears
// onError("-1") and later callbacks of that video are dropped, so a service that never ends
// one cannot refuse every later request. The callbacks handed to the service do nothing once
// the proxy is gone. Every call and every end of a video is written to the trace here, at the
// contract, with the name of the service behind it. Main thread only.

#include "core/ads/IAds.h"
#include "platform/rx/Subscription.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace DI {
class SignalBus;
}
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
    // Real seconds a rewarded video may play before it counts as failed: well past the
    // longest videos and their end cards.
    static constexpr double kRewardedTimeLimit = 120.0;
    static constexpr float kNotificationLifeTime = 2.0f;
    static constexpr const char* kTryAgainTerm = "error_try_again_notification";
    static constexpr const char* kTryAgainFallback = "Error, try again";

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
    std::shared_ptr<DI::SignalBus> SignalBus;                         // injected
    bool IsUnderShowing = false;
    double LastShowingTime = -1.0;  // real time since start at which the last rewarded video ended

private:
    // The accepted video the wrapped service is playing; its callbacks go through it.
    struct Showing {
        std::string placement;
        std::function<void(const std::string&)> onError;
    };

    void Trace(std::string_view operation, const std::string* placement, nlohmann::json result,
               nlohmann::json extra = nlohmann::json::object()) const;
    // `callback` preceded by the end of the video: not showing any more, and when it ended.
    // It does nothing once the video is dropped or the proxy is gone.
    std::function<void()> Ending(const std::shared_ptr<Showing>& showing, const char* end, std::function<void()> callback);
    void Ended(const Showing& showing, const char* end, const std::string* error);
    void ShowTryAgain();

    std::shared_ptr<Showing> m_showing;
    Rx::Subscription m_timeLimit;
};

}  // namespace Zarvo::Meta::Modules::Ads
