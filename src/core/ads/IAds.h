#pragma once
// The ad service as the level scene sees it. Main thread only.

#include "platform/rx/Event.h"

#include <functional>
#include <string>

namespace Zarvo::Core::Ads {

class IAds {
public:
    // The error a rewarded video reports when it is refused or none is available.
    static constexpr const char* kRefusedError = "-1";

    virtual ~IAds() = default;

    virtual Rx::EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() = 0;  // available or not
    virtual Rx::EventSource<>& EventOnRewardedVideoAdShowFailed() = 0;
    virtual Rx::EventSource<>& EventOnRewardedVideoAdStartedEvent() = 0;
    virtual Rx::EventSource<>& EventOnRewardedVideoAdRewardedEvent() = 0;
    virtual Rx::EventSource<>& EventOnRewardedVideoAdClickedEvent() = 0;
    virtual Rx::EventSource<>& EventOnInterstitialAdClickedEvent() = 0;
    virtual Rx::EventSource<>& EventOnInterstitialAdClosedEvent() = 0;
    virtual Rx::EventSource<>& EventOnBannerAdClickedEvent() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // Whether an interstitial could be shown now.
    virtual bool IsInterstitialAvailable() const = 0;

    virtual void TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()> onFinished,
                                      std::function<void()> onFinishedSuccess,
                                      std::function<void(const std::string&)> onError, const std::string& placement) = 0;
    // True when an interstitial was shown.
    virtual bool ShowInterstitial(const std::string& placement) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ClearInterstitialTimer() = 0;
    // Why the last ShowInterstitial returned false, for the trace ("cooldown", "not_ready",
    // "no_ads"); empty when the service does not say.
    virtual std::string InterstitialRefusal() const { return {}; }
};

}  // namespace Zarvo::Core::Ads
