/*
 * Guards rewarded videos in front of the wrapped ad service. A request first goes through
 * GetCantShow; once accepted, its Showing is owned by m_showing, while the callbacks that end it
 * hold only weak pointers. Closed, success, error and the time limit all run Ended before the
 * caller hears of them, and Ended updates the two fields GetCantShow reads for the next request. A
 * refused request is answered at once through onError.
 */
#include "core/ads/ZarvoAdsProxy.h"

#include "core/ads/AdsNotificationSignal.h"
#include "core/analytics/IAnalytics.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/scene/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx_frame/FrameTimers.h"

#include <utility>

namespace Zarvo::Meta::Modules::Ads {
namespace {

using Zarvo::Core::Analytics::AnalyticsType;
using Zarvo::Core::Analytics::Parameters;

const bool registered = Reflect::Register<ZarvoAdsProxy>("ZarvoAdsProxy")
                            .Inject("Analytics", &ZarvoAdsProxy::Analytics)
                            .Inject("SignalBus", &ZarvoAdsProxy::SignalBus);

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

// `extra` is the starting object, so the fields written after it win over extra keys of the same
// name. typeid on a reference to a polymorphic class gives the class of the object behind it, not
// IAds.
void ZarvoAdsProxy::Trace(std::string_view operation, const std::string* placement, nlohmann::json result,
                          nlohmann::json extra) const {
    if (!Engine::Trace::IsActive()) return;
    const Zarvo::Core::Ads::IAds& service = *Ads;
    Engine::Trace::Json fields = std::move(extra);
    fields["operation"] = operation;
    fields["result"] = std::move(result);
    fields["implementation"] = Reflect::ShortName(typeid(service));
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
    nlohmann::json why = nlohmann::json::object();
    // The service is asked for a reason only after a refusal, and an empty answer adds no "reason"
    // field.
    if (const std::string refusal = shown ? std::string() : Ads->InterstitialRefusal(); !refusal.empty()) {
        why["reason"] = refusal;
    }
    Trace("show_interstitial", &placement, shown, std::move(why));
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

// The first match wins, so a video still playing hides the other reasons. The gap includes its
// last instant: after an end at 10.0 s a request at 10.5 s still gets Timer. The initial
// LastShowingTime of -1.0 puts the first limit at -0.5, so no wait applies before the first video.
ZarvoAdsProxy::CantShowReason ZarvoAdsProxy::GetCantShow() const {
    if (IsUnderShowing) return CantShowReason::UnderShowing;
    if (!Ads->IsRewardedVideoAvailable()) return CantShowReason::NotAvailable;
    if (Engine::Time::RealtimeSinceStartup() <= LastShowingTime + kRewardedGap) return CantShowReason::Timer;
    return CantShowReason::None;
}

// Stops the time limit first, so it cannot fire for a video that has ended. The state is updated
// before the caller's callback runs, so a new request made inside that callback is measured
// against this end and not refused as UnderShowing.
void ZarvoAdsProxy::Ended(const Showing& showing, const char* end, const std::string* error) {
    m_timeLimit.Dispose();
    IsUnderShowing = false;
    LastShowingTime = Engine::Time::RealtimeSinceStartup();
    nlohmann::json extra = nlohmann::json::object();
    if (error != nullptr) extra["error"] = *error;
    Trace("rewarded_video_end", &showing.placement, end, std::move(extra));
}

// The weak pointer is checked before `this` is touched, because the service may keep the callback
// longer than the proxy lives. Capturing `showing` itself would keep it alive and defeat that
// check. `alive` holds the Showing until the callback has returned.
std::function<void()> ZarvoAdsProxy::Ending(const std::shared_ptr<Showing>& showing, const char* end,
                                            std::function<void()> callback) {
    return [this, weak = std::weak_ptr<Showing>(showing), end, callback = std::move(callback)] {
        const std::shared_ptr<Showing> alive = weak.lock();
        if (!alive) return;
        Ended(*alive, end, nullptr);
        if (callback) callback();
    };
}

void ZarvoAdsProxy::ShowTryAgain() {
    if (!SignalBus) return;
    const std::string message =
        Localization::LocalizationManager::GetTranslation(kTryAgainTerm).value_or(std::string(kTryAgainFallback));
    SignalBus->Fire(Zarvo::Core::Ads::AdsNotificationSignal{message, kNotificationLifeTime});
}

void ZarvoAdsProxy::TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()> onFinished,
                                         std::function<void()> onFinishedSuccess,
                                         std::function<void(const std::string&)> onError, const std::string& placement) {
    const CantShowReason reason = GetCantShow();
    Trace("try_show_rewarded_video", &placement, ReasonName(reason));
    if (reason == CantShowReason::None) {
        // Flag, Showing and time limit must be in place before the service is called, since it may
        // answer before returning: ZarvoAdsSimulator does so when its case is None. Set
        // afterwards, they would mark an already ended video as still playing.
        IsUnderShowing = true;
        auto showing = std::make_shared<Showing>(Showing{placement, onError});
        m_showing = showing;
        m_timeLimit = Rx::Timer(kRewardedTimeLimit, true).Subscribe([this](const Rx::Unit&) {
            // The service never ended it: the video counts as failed and its late callbacks are dropped.
            const std::shared_ptr<Showing> dropped = std::exchange(m_showing, nullptr);
            Engine::Debug::LogWarning("The rewarded video did not end within {} s; it counts as failed", kRewardedTimeLimit);
            Ended(*dropped, "time_limit", nullptr);
            // `dropped` keeps the Showing alive for this call; when it goes, the weak pointers in
            // the service's callbacks stop locking.
            if (dropped->onError) dropped->onError(kRefusedError);
        });
        // onFinished is handed over unwrapped, so it does not count as an end of the video.
        Ads->TryShowRewardedVideo(
            Ending(showing, "closed", std::move(onClosed)), std::move(onFinished),
            Ending(showing, "success", std::move(onFinishedSuccess)),
            [this, weak = std::weak_ptr<Showing>(showing)](const std::string& error) {
                const std::shared_ptr<Showing> alive = weak.lock();
                if (!alive) return;
                Ended(*alive, "error", &error);
                if (alive->onError) alive->onError(error);
            },
            placement);
        return;
    }
    // Only NotAvailable is reported to analytics and the player; UnderShowing and Timer go to
    // onError alone.
    if (reason == CantShowReason::NotAvailable) {
        if (Analytics) {
            Parameters parameters;
            parameters.Set("fail_reason", -1);
            if (!placement.empty()) parameters.Set("placement", placement);
            Analytics->CustomEvent("ad_rewarded_fail", std::move(parameters), AnalyticsType::Default, true);
        }
        ShowTryAgain();
    }
    if (onError) onError(kRefusedError);
}

}  // namespace Zarvo::Meta::Modules::Ads
