#include "core/ads/ZarvoAdsProxy.h"

#include "core/analytics/IAnalytics.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace Zarvo::Meta::Modules::Ads {
namespace {

using Zarvo::Core::Analytics::AnalyticsType;
using Zarvo::Core::Analytics::Parameters;

constexpr const char* kRefused = "-1";

const bool registered = Reflect::Register<ZarvoAdsProxy>("ZarvoAdsProxy").Inject("Analytics", &ZarvoAdsProxy::Analytics);

const char* ReasonName(ZarvoAdsProxy::CantShowReason reason) {
    switch (reason) {
        case ZarvoAdsProxy::CantShowReason::None: return "none";
        case ZarvoAdsProxy::CantShowReason::UnderShowing: return "under_showing";
        case ZarvoAdsProxy::CantShowReason::NotAvailable: return "not_available";
        case ZarvoAdsProxy::CantShowReason::Timer: return "timer";
    }
    return "unknown";
}

}  // namespace

void ZarvoAdsProxy::Trace(std::string_view operation, const std::string* placement, nlohmann::json result) const {
    if (!Engine::Trace::IsActive()) return;
    const Zarvo::Core::Ads::IAds& service = *Ads;
    Engine::Trace::Json fields = {
        {"operation", operation}, {"result", std::move(result)}, {"implementation", Reflect::ShortName(typeid(service))}};
    if (placement != nullptr) fields["placement"] = *placement;
    Engine::Trace::Write("ad", std::move(fields));
}

bool ZarvoAdsProxy::IsRewardedVideoAvailable() const {
    const bool available = Ads->IsRewardedVideoAvailable();
    Trace("is_rewarded_video_available", nullptr, available);
    return available;
}

bool ZarvoAdsProxy::IsInterstitialAvailable() const {
    const bool available = Ads->IsInterstitialAvailable();
    Trace("is_interstitial_available", nullptr, available);
    return available;
}

bool ZarvoAdsProxy::ShowInterstitial(const std::string& placement) {
    const bool shown = Ads->ShowInterstitial(placement);
    Trace("show_interstitial", &placement, shown);
    return shown;
}

void ZarvoAdsProxy::DisplayBanner() {
    Trace("display_banner", nullptr, nullptr);
    Ads->DisplayBanner();
}

void ZarvoAdsProxy::HideBanner() {
    Trace("hide_banner", nullptr, nullptr);
    Ads->HideBanner();
}

void ZarvoAdsProxy::ClearInterstitialTimer() {
    Trace("clear_interstitial_timer", nullptr, nullptr);
    Ads->ClearInterstitialTimer();
}

ZarvoAdsProxy::CantShowReason ZarvoAdsProxy::GetCantShow() const {
    if (IsUnderShowing) return CantShowReason::UnderShowing;
    if (!Ads->IsRewardedVideoAvailable()) return CantShowReason::NotAvailable;
    if (Engine::Time::RealtimeSinceStartup() <= LastShowingTime + kRewardedGap) return CantShowReason::Timer;
    return CantShowReason::None;
}

std::function<void()> ZarvoAdsProxy::Ending(std::function<void()> callback) {
    return [this, callback = std::move(callback)] {
        IsUnderShowing = false;
        LastShowingTime = Engine::Time::RealtimeSinceStartup();
        if (callback) callback();
    };
}

void ZarvoAdsProxy::TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()> onFinished,
                                         std::function<void()> onFinishedSuccess,
                                         std::function<void(const std::string&)> onError, const std::string& placement) {
    const CantShowReason reason = GetCantShow();
    Trace("try_show_rewarded_video", &placement, ReasonName(reason));
    if (reason == CantShowReason::None) {
        IsUnderShowing = true;
        std::function<void()> ended = Ending({});
        Ads->TryShowRewardedVideo(Ending(std::move(onClosed)), std::move(onFinished),
                                  Ending(std::move(onFinishedSuccess)),
                                  [ended = std::move(ended), onError = std::move(onError)](const std::string& error) {
                                      ended();
                                      if (onError) onError(error);
                                  },
                                  placement);
        return;
    }
    if (reason == CantShowReason::NotAvailable && Analytics) {
        Parameters parameters;
        parameters.Set("fail_reason", -1);
        if (!placement.empty()) parameters.Set("placement", placement);
        Analytics->CustomEvent("ad_rewarded_fail", std::move(parameters), AnalyticsType::Default, true);
    }
    if (onError) onError(kRefused);
}

}  // namespace Zarvo::Meta::Modules::Ads
