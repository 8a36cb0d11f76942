/*
 * Simulates rewarded videos by raising the service events and running one stored callback.
 * TryShowRewardedVideo stores the three possible outcomes, GetCallback picks one by the configured
 * case, and InvokeSimulation runs it, at once when no video is available and otherwise after a
 * delay.
 */
#include "core/ads/ZarvoAdsSimulator.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/rx_frame/FrameTimers.h"

#include <utility>

namespace Modules::Core::Scripts {
namespace {

const bool registered = Reflect::Register<ZarvoAdsSimulator>("ZarvoAdsSimulator")
                            .Inject("m_simulationConfig", &ZarvoAdsSimulator::m_simulationConfig);

}  // namespace

ZarvoAdsSimulator::RewardCase ZarvoAdsSimulator::Case() const {
    // Without a config, videos count as watched to the end.
    return m_simulationConfig ? m_simulationConfig->RewardCase() : RewardCase::RewardWatched;
}

void ZarvoAdsSimulator::TryShowRewardedVideo(std::function<void()> onClosed, std::function<void()>,
                                             std::function<void()> onFinishedSuccess,
                                             std::function<void(const std::string&)> onError, const std::string&) {
    if (m_isRewardShowing || Case() == RewardCase::None) {
        if (onError) onError(kRefusedError);
        return;
    }
    RewardWatchedCallback = std::move(onFinishedSuccess);
    RewardClosedCallback = std::move(onClosed);
    NoInternetCallback = [onError = std::move(onError)] {
        if (onError) onError(kRefusedError);
    };
    // The outcome is picked here, so changing the case while the video plays affects only the next
    // one.
    InvokeSimulation(GetCallback());
}

std::function<void()> ZarvoAdsSimulator::GetCallback() const {
    switch (Case()) {
        case RewardCase::RewardWatched: return RewardWatchedCallback;
        case RewardCase::CloseReward: return RewardClosedCallback;
        case RewardCase::NoInternet: return NoInternetCallback;
        case RewardCase::None: break;
    }
    return {};
}

void ZarvoAdsSimulator::InvokeSimulation(std::function<void()> callback) {
    const bool available = GetRewardAvailability();
    m_availabilityChanged.Raise(available);
    // With the NoInternet case the callback runs before TryShowRewardedVideo returns, and no timer
    // is started.
    if (!available) {
        m_showFailed.Raise();
        if (callback) callback();
        return;
    }
    m_started.Raise();
    m_isRewardShowing = true;
    const double delay = m_simulationConfig ? m_simulationConfig->DelayToEndAds() : 0.3;
    m_endTimer = Rx::Timer(delay).Subscribe([this, callback = std::move(callback)](const Rx::Unit&) {
        m_rewarded.Raise();
        if (callback) callback();
        // Cleared after the callback, so a request made inside it is refused and m_endTimer is not
        // replaced while it is still running.
        m_isRewardShowing = false;
    });
}

}  // namespace Modules::Core::Scripts
