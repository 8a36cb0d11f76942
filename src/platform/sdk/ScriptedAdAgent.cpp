/*
 * Acts as an ad network that follows a script: the outcome and delay of each load and show come
 * from lists, and the answers arrive through timers in later frames. A show goes from StartShow to
 * ScheduleNextStep, which waits for one step at a time and hands it to RunStep. A click on the
 * card makes Skip run the remaining steps at once. The application is paused while the card is up.
 */
#include "platform/sdk/ScriptedAdAgent.h"

#include "platform/engine/scene/Application.h"
#include "platform/rx_frame/FrameTimers.h"

#include <fmt/format.h>

#include <utility>

namespace Sdk {
namespace {

std::string_view UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo: return "rewarded_video";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::Banner: return "banner";
    }
    return "unknown";
}

// The next entry of a script's list: past its end the last one again.
template <class T>
const T& Take(const std::vector<T>& list, std::size_t& taken) {
    // A list of two entries gives 0, 1, 1, 1 and so on. The list must not be empty, since there
    // would be no last entry to repeat.
    const std::size_t index = taken < list.size() ? taken : list.size() - 1;
    ++taken;
    return list[index];
}

// Runs `action` once, `seconds` of unscaled time from now, in a later frame.
Rx::Subscription After(double seconds, std::function<void()> action) {
    // The `true` asks for unscaled time: a show pauses the application, and its steps still have
    // to come due.
    return Rx::Timer(seconds, true).Subscribe([action = std::move(action)](const Rx::Unit&) { action(); });
}

}  // namespace

ScriptedAdAgent::ScriptedAdAgent(AdScript script, std::filesystem::path cardTemplate)
    : m_script(std::move(script)), m_card(std::move(cardTemplate)) {}

ScriptedAdAgent::~ScriptedAdAgent() = default;

// A null `placement` leaves the field out; an empty one is written as an empty string.
void ScriptedAdAgent::Call(std::string_view call, const std::string* placement) const {
    if (!Engine::Trace::IsActive()) return;
    Engine::Trace::Json fields = {{"call", call}};
    if (placement != nullptr) fields["placement"] = *placement;
    Engine::Trace::Write("ad_agent", std::move(fields));
}

// Writes the trace only; callers raise the matching event themselves, afterwards, so this line
// comes before anything the handlers trace.
void ScriptedAdAgent::Notify(std::string_view notification, Engine::Trace::Json fields) const {
    if (!Engine::Trace::IsActive()) return;
    fields["notification"] = notification;
    Engine::Trace::Write("ad_agent", std::move(fields));
}

void ScriptedAdAgent::SetAdaptersDebug(bool enabled) {
    if (Engine::Trace::IsActive()) Engine::Trace::Write("ad_agent", {{"call", "set_adapters_debug"}, {"enabled", enabled}});
}

void ScriptedAdAgent::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    if (Engine::Trace::IsActive()) {
        Engine::Trace::Json names = Engine::Trace::Json::array();
        for (AdUnit unit : units) names.push_back(UnitName(unit));
        // Whether a key was given; the key itself stays out of the trace.
        Engine::Trace::Write("ad_agent", {{"call", "init"}, {"units", std::move(names)}, {"has_key", !appKey.empty()}});
    }
    // Rewarded videos report their availability without a load call, while interstitials and
    // banners wait for one. The delay of 0 still puts the report in a later frame, so a handler
    // subscribed just after Init hears it.
    for (AdUnit unit : units) {
        if (unit != AdUnit::RewardedVideo) continue;
        m_availability = After(0.0, [this] { SetRewardedAvailable(m_script.rewardedAvailable); });
    }
}

void ScriptedAdAgent::ShouldTrackNetworkState(bool track) {
    if (Engine::Trace::IsActive()) Engine::Trace::Write("ad_agent", {{"call", "track_network_state"}, {"enabled", track}});
}

// `answer` gets no value for a success and the error code for a failure. The timer's callback
// keeps a reference to `loading` and the two name pointers, so these must outlive it; the callers
// pass members and string literals. A request made while a load is pending uses up no script
// entry.
void ScriptedAdAgent::StartLoad(Loading& loading, const std::vector<AdScript::LoadEntry>& list, const char* ready,
                                const char* failed, std::function<void(std::optional<int>)> answer) {
    // A load under way answers for this request too.
    if (loading.pending) return;
    loading.pending = true;
    const AdScript::LoadEntry& load = Take(list, loading.taken);
    loading.timer = After(load.after, [this, &loading, ready, failed, fail = load.fail, answer = std::move(answer)] {
        // Cleared before the answer goes out, so that a handler asking for the next load is not
        // taken for a repeat of this one.
        loading.pending = false;
        if (fail) {
            Notify(failed, {{"code", *fail}});
        } else {
            Notify(ready);
        }
        answer(fail);
    });
}

void ScriptedAdAgent::LoadInterstitial() {
    Call("load_interstitial");
    StartLoad(m_interstitialLoad, m_script.interstitial.loads, "interstitial_ready", "interstitial_load_failed",
              [this](std::optional<int> fail) {
                  // Set before the event, so a handler can show the interstitial straight from the
                  // ready notification.
                  m_interstitialReady = !fail;
                  if (fail) {
                      m_interstitialAdLoadFailed.Raise(*fail);
                  } else {
                      m_interstitialAdReady.Raise();
                  }
              });
}

void ScriptedAdAgent::ShowInterstitial(const std::string& placement) {
    Call("show_interstitial", &placement);
    // Read before it is cleared, because StartShow needs the old value. A show that then fails has
    // used up the load as well.
    const bool ready = m_interstitialReady;
    m_interstitialReady = false;  // an interstitial shows once
    StartShow(false, placement, ready);
}

void ScriptedAdAgent::ShowRewardedVideo(const std::string& placement) {
    Call("show_rewarded_video", &placement);
    // Unlike an interstitial, a show does not use up the availability; that changes through
    // SetRewardedAvailable.
    StartShow(true, placement, m_rewardedAvailable);
}

void ScriptedAdAgent::StartShow(bool rewarded, const std::string& placement, bool showable) {
    const AdScript::Kind& kind = rewarded ? m_script.rewarded : m_script.interstitial;
    std::size_t& taken = rewarded ? m_rewardedShows : m_interstitialShows;
    // A call with nothing ready, or during another show, takes no script entry and fails with
    // kNothingToShow. A scripted failure takes its entry and reports that entry's code after its
    // delay.
    const AdScript::ShowEntry* show = showable && !m_isPlaying ? &Take(kind.shows, taken) : nullptr;
    if (show == nullptr || show->fail) {
        const int code = show != nullptr ? *show->fail : kNothingToShow;
        m_showStep = After(show != nullptr ? show->after : 0.0, [this, rewarded, code] {
            Notify(rewarded ? "rewarded_video_show_failed" : "interstitial_show_failed", {{"code", code}});
            (rewarded ? m_rewardedVideoAdShowFailed : m_interstitialAdShowFailed).Raise(code);
        });
        return;
    }
    m_playing = {rewarded, placement, show->steps, 0};
    m_isPlaying = true;
    const std::string caption = fmt::format("AD\n\n{}{}{}\n\nclick to close", rewarded ? "rewarded video" : "interstitial",
                                            placement.empty() ? "" : "\n", placement);
    m_card.Show(caption, [this] { Skip(); });
    Engine::Application::SetPaused(true);
    Notify("card_shown");
    ScheduleNextStep();
}

// Each delay counts from the step before: delays of 1, 5 and 0.5 s put the steps about 1, 6 and
// 6.5 s after the show began. When the steps run out without a close, the card stays up until it
// is clicked.
void ScriptedAdAgent::ScheduleNextStep() {
    m_showStep.Dispose();
    if (m_playing.next >= m_playing.steps.size()) return;
    m_showStep = After(m_playing.steps[m_playing.next].after, [this] {
        // Copied, and `next` moved on, before the step runs, because a handler may start another
        // show and so replace m_playing.
        const AdScript::Step step = m_playing.steps[m_playing.next++];
        RunStep(step);
        ScheduleNextStep();
    });
}

void ScriptedAdAgent::RunStep(const AdScript::Step& step) {
    // A copy, since handlers get it by reference and a new show started by one of them would
    // overwrite m_playing.
    const std::string placement = m_playing.placement;
    const std::string_view kind = m_playing.rewarded ? "rewarded_video_" : "interstitial_";
    const std::string name = std::string(kind) + std::string(AdScriptEventName(step.event));
    switch (step.event) {
        case AdScript::Event::Opened:
            // Only rewarded videos report their opening.
            Notify(name);
            if (m_playing.rewarded) m_rewardedVideoAdOpened.Raise();
            break;
        case AdScript::Event::Rewarded:
            Notify(name);
            m_rewardedVideoAdRewarded.Raise(placement);
            break;
        case AdScript::Event::Closed:
            // The game comes back before it hears of the close, as on a device.
            EndShow();
            Notify(name);
            if (m_playing.rewarded) {
                m_rewardedVideoAdClosed.Raise();
            } else {
                m_interstitialAdClosed.Raise();
            }
            break;
        case AdScript::Event::Clicked:
            Notify(name);
            if (m_playing.rewarded) {
                m_rewardedVideoAdClicked.Raise(placement);
            } else {
                m_interstitialAdClicked.Raise();
            }
            break;
        case AdScript::Event::Available:
        case AdScript::Event::Unavailable: SetRewardedAvailable(step.event == AdScript::Event::Available); break;
    }
}

void ScriptedAdAgent::Skip() {
    Notify("card_clicked");
    // Cancels the waiting step, which the loop below runs itself; otherwise it could come a second
    // time.
    m_showStep.Dispose();
    const std::vector<AdScript::Step> steps = m_playing.steps;
    // With four steps and `next` at 1, steps 1, 2 and 3 run now, in order and without their
    // delays. A reward still to come is therefore given despite the early click.
    for (std::size_t i = m_playing.next; i < steps.size(); ++i) {
        m_playing.next = i + 1;
        RunStep(steps[i]);
    }
    // A show scripted without a close ends its card all the same.
    EndShow();
}

void ScriptedAdAgent::EndShow() {
    // Skip calls this even after a scripted close, when the card is already gone. The step timer
    // is left alone, so steps scripted after the close, such as a change of availability, still
    // run.
    if (!m_isPlaying) return;
    m_isPlaying = false;
    m_card.Hide();
    Engine::Application::SetPaused(false);
}

void ScriptedAdAgent::SetRewardedAvailable(bool available) {
    // Set before the event, so a handler that shows a video at once finds the new value. The event
    // is raised even when the value has not changed.
    m_rewardedAvailable = available;
    Notify("rewarded_video_availability_changed", {{"available", available}});
    m_rewardedVideoAvailabilityChanged.Raise(available);
}

void ScriptedAdAgent::LoadBanner() {
    Call("load_banner");
    StartLoad(m_bannerLoad, m_script.bannerLoads, "banner_loaded", "banner_load_failed", [this](std::optional<int> fail) {
        if (fail) {
            m_bannerAdLoadFailed.Raise(*fail);
        } else {
            m_bannerAdLoaded.Raise();
        }
    });
}

void ScriptedAdAgent::DisplayBanner() {
    Call("display_banner");
    // A repeated display starts the clicks afresh. Each delay counts from this call, unlike the
    // steps of a show: 2 and 5 give clicks about 2 s and 5 s from now.
    m_bannerClicks.clear();
    for (double after : m_script.bannerClicks) {
        m_bannerClicks.push_back(After(after, [this] {
            Notify("banner_clicked");
            m_bannerAdClicked.Raise();
        }));
    }
}

void ScriptedAdAgent::HideBanner() {
    Call("hide_banner");
    // Drops the clicks still to come, as a hidden banner cannot be clicked.
    m_bannerClicks.clear();
}

}  // namespace Sdk
