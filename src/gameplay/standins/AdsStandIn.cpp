/*
 * Answers each ad request from the settings and writes it to the trace before a callback or event
 * runs. A shown interstitial either closes inside the call or waits in m_open with the frame in
 * which it is due. One frame hook serves the whole queue: it is added when the first entry goes in
 * and reset when the last one leaves. CloseDue moves the due entries out and passes each to Close,
 * which raises the closed event.
 */
#include "gameplay/standins/AdsStandIn.h"

#include "platform/engine/data/Trace.h"
#include "platform/engine/scene/Time.h"

#include <algorithm>

namespace Zarvo::Core::Ads {
namespace {

constexpr const char* kNoRewardedVideo = "rewarded videos are not available in this build";

// A null placement leaves the field out of the record; an empty string is still written.
void TraceAd(std::string_view operation, const std::string* placement, Engine::Trace::Json result) {
    Engine::Trace::Json fields = {{"operation", operation}, {"result", std::move(result)}};
    if (placement != nullptr) fields["placement"] = *placement;
    Engine::Trace::Write("ad", std::move(fields));
}

}  // namespace

bool AdsStandIn::IsRewardedVideoAvailable() const {
    TraceAd("is_rewarded_video_available", nullptr, false);
    return false;
}

bool AdsStandIn::IsInterstitialAvailable() const {
    TraceAd("is_interstitial_available", nullptr, m_settings.interstitialAvailable);
    return m_settings.interstitialAvailable;
}

void AdsStandIn::TryShowRewardedVideo(std::function<void()>, std::function<void()>, std::function<void()>,
                                      std::function<void(const std::string&)> onError, const std::string& placement) {
    TraceAd("try_show_rewarded_video", &placement, kNoRewardedVideo);
    // The other three callbacks are not called, so a caller has to end its flow from this one.
    if (onError) onError(kNoRewardedVideo);
}

bool AdsStandIn::ShowInterstitial(const std::string& placement) {
    const bool shown = m_settings.interstitialAvailable;
    TraceAd("show_interstitial", &placement, shown);
    if (!shown) return false;
    // Here the closed event is raised before the caller gets its true back, so listeners must not
    // rely on the return value having arrived.
    if (m_settings.closeAfterFrames <= 0 || !Engine::Runtime::HasCurrent()) {
        Close(placement);
        return true;
    }
    // With closeAfterFrames 1, an ad shown in frame 10 gets closeFrame 11.
    m_open.push_back({placement, Engine::Time::FrameCount() + m_settings.closeAfterFrames});
    // Only the step from empty to one entry adds the hook; further open ads share it, as CloseDue
    // checks the whole queue.
    if (m_open.size() == 1) {
        m_closeHook = Engine::Runtime::Current().AddHook(Engine::FrameStep::AfterInput, [this] { CloseDue(); });
    }
    return true;
}

void AdsStandIn::DisplayBanner() { TraceAd("display_banner", nullptr, nullptr); }

void AdsStandIn::HideBanner() { TraceAd("hide_banner", nullptr, nullptr); }

void AdsStandIn::ClearInterstitialTimer() { TraceAd("clear_interstitial_timer", nullptr, nullptr); }

void AdsStandIn::Close(const std::string& placement) {
    TraceAd("interstitial_closed", &placement, true);
    m_interstitialClosed.Raise();
}

void AdsStandIn::CloseDue() {
    const long long frame = Engine::Time::FrameCount();
    // Taken out first: a closed-callback may show the next interstitial.
    std::vector<Open> due;
    // Stable, so ads due together close in the order they were shown. At frame 11, close frames
    // 11, 12, 11 become 11, 11, 12 and firstLater points at the 12.
    auto firstLater = std::stable_partition(m_open.begin(), m_open.end(),
                                            [frame](const Open& open) { return open.closeFrame <= frame; });
    due.assign(std::make_move_iterator(m_open.begin()), std::make_move_iterator(firstLater));
    m_open.erase(m_open.begin(), firstLater);
    // Must come before the Close calls: a callback that shows another ad finds the queue empty and
    // adds a new hook, which a reset after the loop would drop.
    if (m_open.empty()) m_closeHook.Reset();
    for (const Open& open : due) Close(open.placement);
}

}  // namespace Zarvo::Core::Ads
