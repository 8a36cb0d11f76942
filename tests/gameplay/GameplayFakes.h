/*
 * Keeps what the code under test sends out, for a test to read back, and lets the test raise the
 * events that code listens to. The ads, analytics and state-machine fakes hand out references to
 * their own members, so each fake must outlive the code that uses those references. Nothing here
 * advances by itself: an interstitial stays open until the test closes it, and scripted input
 * moves on one batch per poll.
 */
#pragma once
// Recorders standing in for the services the level scene talks to, a pointer that plays one
// batch of events per frame, a trace recorder, and a fresh preference store per test.

#include "core/ads/IAds.h"
#include "core/analytics/IAnalytics.h"
#include "meta/game_core/IGameState.h"
#include "meta/game_core/ILevelResult.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "storage/DataModelFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace GameplayTesting {

class FakeAds : public Zarvo::Core::Ads::IAds {
public:
    // Only the answer of IsInterstitialAvailable. ShowInterstitial does not look at it, so a
    // request made while this is false is still recorded and a test can see that the caller
    // skipped the check.
    bool m_interstitialAvailable = true;
    std::vector<std::string> m_shown;  // placements, in call order

    Rx::EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_availability; }
    Rx::EventSource<>& EventOnRewardedVideoAdShowFailed() override { return m_other[0]; }
    Rx::EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return m_other[1]; }
    Rx::EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return m_other[2]; }
    Rx::EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return m_other[3]; }
    Rx::EventSource<>& EventOnInterstitialAdClickedEvent() override { return m_other[4]; }
    Rx::EventSource<>& EventOnInterstitialAdClosedEvent() override { return m_interstitialClosed; }
    Rx::EventSource<>& EventOnBannerAdClickedEvent() override { return m_other[5]; }

    bool IsRewardedVideoAvailable() const override { return false; }
    bool IsInterstitialAvailable() const override { return m_interstitialAvailable; }
    // Drops its callbacks without calling them, so a flow that waits for one of them does not
    // continue.
    void TryShowRewardedVideo(std::function<void()>, std::function<void()>, std::function<void()>,
                              std::function<void(const std::string&)>, const std::string&) override {}
    // Reports success but leaves the closed event to CloseInterstitial, so a test can check the
    // state between showing and closing.
    bool ShowInterstitial(const std::string& placement) override {
        m_shown.push_back(placement);
        return true;
    }
    void DisplayBanner() override {}
    void HideBanner() override {}
    void ClearInterstitialTimer() override {}

    void CloseInterstitial() { m_interstitialClosed.Raise(); }

private:
    Rx::Event<bool> m_availability;
    Rx::Event<> m_interstitialClosed;
    // One slot for each getter whose event is not raised here, so subscribers to different events
    // stay apart. Slots 0 to 5 are all taken; another such getter needs a larger array.
    Rx::Event<> m_other[6];
};

class FakeAnalytics : public Zarvo::Core::Analytics::IAnalytics {
public:
    // One call to either CustomEvent overload, brought to the same shape so that tests read a
    // single list in call order.
    struct Sent {
        std::string name;
        Zarvo::Core::Analytics::Parameters parameters;
        Zarvo::Core::Analytics::AnalyticsType type;
        bool trackDefaultParams;
    };
    std::vector<Sent> m_sent;

    // Fillers added here are kept but not run, so m_sent holds only what the caller passed, even
    // when trackDefaultParams is true.
    std::vector<Zarvo::Core::Analytics::ParametersFillerFn>& ParametersFiller() override { return m_fillers; }
    // Absent parameters are stored as an empty set, so a test cannot tell the two apart.
    void CustomEvent(const std::string& eventName, std::optional<Zarvo::Core::Analytics::Parameters> parameters,
                     Zarvo::Core::Analytics::AnalyticsType analyticsType, bool trackDefaultParams) override {
        m_sent.push_back({eventName, parameters.value_or(Zarvo::Core::Analytics::Parameters{}), analyticsType,
                          trackDefaultParams});
    }
    void CustomEvent(Zarvo::Core::Analytics::AnalyticsEvent analyticsEvent,
                     Zarvo::Core::Analytics::AnalyticsType analyticsType, bool trackDefaultParams) override {
        m_sent.push_back({analyticsEvent.Name(), analyticsEvent.GetParameters(), analyticsType, trackDefaultParams});
    }

private:
    std::vector<Zarvo::Core::Analytics::ParametersFillerFn> m_fillers;
};

// Both state-machine contracts; a completed level ends at once, as the game core does.
class FakeStateMachine : public IGameState, public ILevelResult {
public:
    int m_completed = 0;

    Rx::EventSource<BaseGameState&>& OnGameStateEnterEvent() override { return m_enter; }
    Rx::EventSource<BaseGameState&>& OnGameStateExitEvent() override { return m_exit; }
    Rx::EventSource<>& OnLevelStartEvent() override { return m_levelStart; }
    Rx::EventSource<bool>& OnLevelEndEvent() override { return m_levelEnd; }
    Rx::EventSource<>& OnSubLevelStartEvent() override { return m_subStart; }
    Rx::EventSource<>& OnSubLevelEndEvent() override { return m_subEnd; }
    void OnGameStateEnter(BaseGameState& state) override { m_enter.Raise(state); }
    void OnGameStateExit(BaseGameState& state) override { m_exit.Raise(state); }
    void OnLevelStart() override { m_levelStart.Raise(); }
    void OnLevelEnd(bool isWin) override { m_levelEnd.Raise(isWin); }
    void OnSubLevelStart() override { m_subStart.Raise(); }
    void OnSubLevelEnd() override { m_subEnd.Raise(); }

    Rx::EventSource<>& OnLevelCompleteEvent() override { return m_complete; }
    Rx::EventSource<>& OnLevelRestartEvent() override { return m_restart; }
    Rx::EventSource<>& OnLevelFailEvent() override { return m_fail; }
    // The count goes up first, so subscribers to either event already see it. The level end is
    // raised after the completion event, within the same call.
    void OnLevelComplete() override {
        ++m_completed;
        m_complete.Raise();
        OnLevelEnd(true);
    }
    void OnLevelRestart() override { m_restart.Raise(); }
    // Raises only the fail event, unlike OnLevelComplete; a test that needs a lost level to end
    // calls OnLevelEnd(false) itself.
    void OnLevelFail() override { m_fail.Raise(); }

private:
    Rx::Event<BaseGameState&> m_enter;
    Rx::Event<BaseGameState&> m_exit;
    Rx::Event<> m_levelStart;
    Rx::Event<bool> m_levelEnd;
    Rx::Event<> m_subStart;
    Rx::Event<> m_subEnd;
    Rx::Event<> m_complete;
    Rx::Event<> m_restart;
    Rx::Event<> m_fail;
};

// Each Poll delivers the next queued batch; an empty queue delivers nothing.
class ScriptedInput : public Engine::InputBackend {
public:
    // Appends to what the output already holds and ignores the frame and time arguments, so only
    // the number of polls decides when a batch arrives. The events are copied before pop_front
    // destroys them.
    void Poll(long long, double, std::vector<Engine::InputEvent>& out) override {
        if (m_frames.empty()) return;
        out.insert(out.end(), m_frames.front().begin(), m_frames.front().end());
        m_frames.pop_front();
    }
    // An empty batch uses up one poll: queueing a Down, an empty batch and an Up gives the press
    // on poll 1, nothing on poll 2 and the release on poll 3.
    void Queue(std::vector<Engine::InputEvent> frame) { m_frames.push_back(std::move(frame)); }

    static Engine::InputEvent Down(Engine::Vector2 p) { return {Engine::InputEvent::Type::PointerDown, p, Engine::KeyCode::None}; }
    static Engine::InputEvent Up(Engine::Vector2 p) { return {Engine::InputEvent::Type::PointerUp, p, Engine::KeyCode::None}; }
    static Engine::InputEvent Move(Engine::Vector2 p) { return {Engine::InputEvent::Type::PointerMove, p, Engine::KeyCode::None}; }
    static Engine::InputEvent KeyUp(Engine::KeyCode key) { return {Engine::InputEvent::Type::KeyUp, {}, key}; }
    static Engine::InputEvent KeyDown(Engine::KeyCode key) { return {Engine::InputEvent::Type::KeyDown, {}, key}; }

private:
    std::deque<std::vector<Engine::InputEvent>> m_frames;
};

// Collects the trace events of the given types while it lives.
class TraceRecorder {
public:
    // The listener stores matching events and does not pass them on to the one it replaced.
    explicit TraceRecorder(std::vector<std::string> types)
        : m_types(std::move(types)), m_previous(Engine::Trace::SetListener([this](const Engine::Trace::Json& e) {
              for (const std::string& type : m_types) {
                  if (e["type"] == type) m_events.push_back(e);
              }
          })) {}
    // Puts the earlier listener back, so nested recorders must be destroyed in reverse order of
    // creation.
    ~TraceRecorder() { Engine::Trace::SetListener(std::move(m_previous)); }
    // The installed listener captures this, so a copy would not receive events and would restore
    // the earlier listener a second time.
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Returns copies in order of arrival, which stay valid after Clear. A type not given to the
    // constructor yields an empty list.
    std::vector<Engine::Trace::Json> Of(const std::string& type) const {
        std::vector<Engine::Trace::Json> out;
        for (const auto& e : m_events) {
            if (e["type"] == type) out.push_back(e);
        }
        return out;
    }
    void Clear() { m_events.clear(); }

private:
    std::vector<std::string> m_types;
    std::vector<Engine::Trace::Json> m_events;
    // Must stay the last member: its initialiser installs the listener, which uses the two vectors
    // above.
    Engine::Trace::Listener m_previous;
};

using StorageTesting::TempDataDir;

// Fixes a portrait screen, so results that depend on screen size are the same in every test using
// these options.
inline Engine::RuntimeOptions Options(const TempDataDir& data) {
    Engine::RuntimeOptions options;
    options.dataDir = data.Path();
    options.device.screenWidth = 1080;
    options.device.screenHeight = 1920;
    return options;
}

}  // namespace GameplayTesting
