/*
 * Runs a Runtime for a fixed number of frames and checks in which frames the frame-driven streams
 * emit and complete. Watch subscribes to a stream and stamps its emissions and its completion into
 * a Log with the current frame number, which the tests then compare with the expected ones. The
 * Log is captured by reference, so it has to live as long as the subscription. A Runtime must
 * exist before a stream is subscribed, otherwise the subscription comes back already disposed.
 */
#include "platform/rx_frame/FrameTimers.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::Time;
using Rx::Subscription;

// Frames (Time::FrameCount) in which a stream emitted, and the one in which it completed.
struct Log {
    std::vector<long long> frames;
    // Stays 0 while the stream runs; 0 is free to mean that because the first frame run is number
    // 1.
    long long completedIn = 0;
};

template <class T>
Subscription Watch(const Rx::Observable<T>& observable, Log& log) {
    // The emitted value is ignored, so one template serves streams of different element types.
    return observable.Subscribe([&log](const T&) { log.frames.push_back(Time::FrameCount()); },
                                [&log] { log.completedIn = Time::FrameCount(); });
}

struct TimingCase {
    const char* name;
    // A function and not a ready subscription, because the table is built outside the test body,
    // before that test's Runtime exists.
    std::function<Subscription(Log&)> subscribe;
    int frames;
    std::vector<long long> expected;
    long long completedIn;  // 0: still running
};

class FrameTimerTiming : public testing::TestWithParam<TimingCase> {};

// 1/60 s frames, subscribed before frame 1.
TEST_P(FrameTimerTiming, FiresInTheFirstFrameThatReachedItsTime) {
    const TimingCase& c = GetParam();
    Runtime runtime;
    Log log;
    // Held to the end of the test, since dropping a subscription ends it.
    Subscription s = c.subscribe(log);
    runtime.RunFrames(c.frames);
    EXPECT_EQ(log.frames, c.expected);
    EXPECT_EQ(log.completedIn, c.completedIn);
}

// At 60 frames a second 0.1 s is six frames. 0.09 s is 5.4 frames, so it also fires in frame 6,
// the first one past it. An interval shorter than a frame emits once per frame and does not catch
// up with several emissions.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTimerTiming,
    testing::Values(
        TimingCase{"NextFrame", [](Log& l) { return Watch(Rx::NextFrame(), l); }, 3, {1}, 1},
        TimingCase{"EveryUpdate", [](Log& l) { return Watch(Rx::EveryUpdate(), l); }, 3, {1, 2, 3}, 0},
        TimingCase{"TimerZero", [](Log& l) { return Watch(Rx::Timer(0), l); }, 3, {1}, 1},
        TimingCase{"TimerOfWholeFrames", [](Log& l) { return Watch(Rx::Timer(3.0 / 60.0), l); }, 10, {3}, 3},
        TimingCase{"TimerTenth", [](Log& l) { return Watch(Rx::Timer(0.1), l); }, 10, {6}, 6},
        TimingCase{"TimerBetweenFrames", [](Log& l) { return Watch(Rx::Timer(0.09), l); }, 10, {6}, 6},
        TimingCase{"IntervalTenth", [](Log& l) { return Watch(Rx::Interval(0.1), l); }, 20, {6, 12, 18}, 0},
        TimingCase{"IntervalShorterThanAFrame", [](Log& l) { return Watch(Rx::Interval(0.001), l); }, 3, {1, 2, 3}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FrameTimers, IntervalCountsFromZero) {
    Runtime runtime;
    std::vector<long long> counts;
    // The value is the number of earlier emissions, so the first tick carries 0.
    Subscription s = Rx::Interval(1.0 / 60.0).Subscribe([&](long long n) { counts.push_back(n); });
    runtime.RunFrames(3);
    EXPECT_EQ(counts, (std::vector<long long>{0, 1, 2}));
}

TEST(FrameTimers, SubscribedDuringAFrameCountFromTheNextOne) {
    Runtime runtime;
    runtime.RunFrames(1);
    Log next;
    Log timer;
    std::vector<Subscription> subscriptions;
    // Frame 2's AfterInput step runs before the Tween step that drives the timers.
    Engine::FrameHook once = runtime.AddHook(Engine::FrameStep::AfterInput, [&] {
        // The hook is called in each later frame too; without this guard new subscriptions would
        // pile up.
        if (Time::FrameCount() != 2) return;
        subscriptions.push_back(Watch(Rx::NextFrame(), next));
        subscriptions.push_back(Watch(Rx::Timer(3.0 / 60.0), timer));
    });
    runtime.RunFrames(6);
    // The rest of frame 2 does not count, although its Tween step is still to come: NextFrame
    // gives 3 and the three-frame timer 2 + 3 = 5.
    EXPECT_EQ(next.frames, std::vector<long long>{3});
    EXPECT_EQ(timer.frames, std::vector<long long>{5});
}

TEST(FrameTimers, RealTimeRunsAtTimeScaleZero) {
    Runtime runtime;
    Time::SetTimeScale(0.0f);
    Log scaled;
    Log real;
    Log realInterval;
    Subscription a = Watch(Rx::Timer(0.1), scaled);
    Subscription b = Watch(Rx::Timer(0.1, true), real);
    Subscription c = Watch(Rx::Interval(0.05, true), realInterval);
    runtime.RunFrames(30);
    EXPECT_TRUE(scaled.frames.empty());
    EXPECT_EQ(real.frames, std::vector<long long>{6});
    // 0.05 s is three frames, so 30 frames give ten emissions.
    EXPECT_EQ(realInterval.frames, (std::vector<long long>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));

    Time::SetTimeScale(0.5f);  // the scaled timer now has 0.1 s of game time to go: 12 frames
    runtime.RunFrames(12);
    // At half speed a frame adds 1/120 s, so 0.1 s takes 12 frames after the 30 that added
    // nothing: 42.
    EXPECT_EQ(scaled.frames, std::vector<long long>{42});
}

TEST(FrameTimers, DisposeStopsThem) {
    Runtime runtime;
    Log interval;
    Log timer;
    Subscription i = Watch(Rx::Interval(1.0 / 60.0), interval);
    Subscription t = Watch(Rx::Timer(0.1), timer);
    runtime.RunFrames(2);
    i.Dispose();
    t.Dispose();
    // Runs past frame 6, where the timer would have fired had it not been disposed.
    runtime.RunFrames(10);
    EXPECT_EQ(interval.frames, (std::vector<long long>{1, 2}));
    EXPECT_TRUE(timer.frames.empty());
    EXPECT_EQ(timer.completedIn, 0);
}

TEST(FrameTimers, SubscriberMayDisposeItselfWhileEmitting) {
    Runtime runtime;
    std::vector<long long> counts;
    bool completed = false;
    Subscription s;
    // The handler reads `s` by reference; it first runs in a frame, when the assignment is done.
    // Disposing is not completing, so the completion callback stays silent.
    s = Rx::EveryUpdate().Subscribe(
        [&](long long frame) {
            counts.push_back(frame);
            if (frame == 2) s.Dispose();
        },
        [&] { completed = true; });
    runtime.RunFrames(5);
    EXPECT_EQ(counts, (std::vector<long long>{1, 2}));
    EXPECT_FALSE(completed);
}

// Hook ids start again with each runtime: ending a stream of a dead runtime must not remove
// a hook of the runtime that came after it.
TEST(FrameTimers, StreamsEndWithTheirRuntime) {
    Log log;
    Subscription s;
    {
        Runtime first;
        s = Watch(Rx::EveryUpdate(), log);
        first.RunFrames(2);
    }
    Runtime second;
    int secondHookCalls = 0;
    // Placed on the step that drives the timers, where a stale id from the first runtime could hit
    // it.
    Engine::FrameHook hook = second.AddHook(Engine::FrameStep::Tween, [&] { ++secondHookCalls; });
    s.Dispose();
    second.RunFrames(3);
    EXPECT_EQ(log.frames, (std::vector<long long>{1, 2}));
    EXPECT_EQ(secondHookCalls, 3);
}

TEST(FrameTimers, WithoutARuntimeTheyLogAndNeverEmit) {
    Engine::LogCapture capture;
    Log log;
    Subscription s = Watch(Rx::Timer(0.1), log);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "frame timers need a current Engine::Runtime"));
    EXPECT_TRUE(s.IsDisposed());
}

}  // namespace
