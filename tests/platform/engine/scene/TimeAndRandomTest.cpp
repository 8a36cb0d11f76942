// Frame time, the fixed-step accumulator, and the seeded random generator.
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/math/DateTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using Engine::RandomGenerator;
using Engine::Runtime;
using Engine::Time;

// Counts fixed steps and records the delta time each callback sees.
class StepCounter : public Engine::Component {
public:
    // A running total over all frames. Update derives the per-frame count from it.
    int m_steps = 0;
    std::vector<int> m_stepsPerFrame;
    // The start value -1 can't be a real delta, so a callback that never ran fails the comparison
    // instead of passing by chance.
    float m_fixedDelta = -1.0f;  // Time::DeltaTime() seen in the last FixedUpdate
    float m_frameDelta = -1.0f;  // and in the last Update

    void FixedUpdate() override {
        ++m_steps;
        m_fixedDelta = Time::DeltaTime();
    }
    // Records the steps taken since the previous Update, so each entry of m_stepsPerFrame belongs
    // to one frame. This relies on a frame's fixed steps running before its Update; a step run
    // afterwards would be counted in the next entry.
    void Update() override {
        m_frameDelta = Time::DeltaTime();
        m_stepsPerFrame.push_back(m_steps - m_counted);
        m_counted = m_steps;
    }

private:
    int m_counted = 0;
};

// Gives each frame a set length instead of a measured one, which makes the step counts below exact
// and repeatable.
Engine::RuntimeOptions FrameDelta(double seconds) {
    Engine::RuntimeOptions options;
    options.fixedFrameDelta = seconds;
    return options;
}

// The expected count is the scaled time divided by the step, with the unfinished part dropped: 7
// frames of 0.01 s make 0.07 s, which holds three steps of 0.02 s and leaves 0.01 s waiting.
TEST(FixedSteps, AccumulateFromScaledFrameTime) {
    struct Case {
        double frameDelta;
        float fixedDelta;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Rounding must not cost a step. As a float, 1.0f / 60 is slightly larger than the double 1.0
    // / 60, yet 100 such frames have to give 100 steps. In the last row each 0.5 s frame is cut to
    // 1/3 s, so three frames give 1 s and 50 steps, not 75.
    const Case cases[] = {
        {1.0 / 60, 0.02f, 1.0f, 60, 50},      {1.0 / 60, 0.02f, 1.0f, 6, 5},       {1.0 / 60, 0.02f, 1.0f, 6000, 5000},
        {0.02, 0.02f, 1.0f, 10, 10},          {0.05, 0.02f, 1.0f, 4, 10},          {1.0 / 30, 0.02f, 1.0f, 3, 5},
        {0.01, 0.02f, 1.0f, 7, 3},            {1.0 / 60, 1.0f / 60, 1.0f, 100, 100}, {1.0 / 60, 0.1f, 1.0f, 5, 0},
        {1.0 / 60, 0.1f, 1.0f, 6, 1},         {1.0 / 60, 0.02f, 0.5f, 60, 25},     {1.0 / 60, 0.02f, 0.0f, 60, 0},
        {0.5, 0.02f, 1.0f, 3, 50},  // a long frame counts as at most 1/3 s
    };
    for (const Case& c : cases) {
        Runtime runtime(FrameDelta(c.frameDelta));
        // The step and scale are static settings of Time, so every case sets both rather than
        // depending on what the case before it used.
        Time::SetFixedDeltaTime(c.fixedDelta);
        Time::SetTimeScale(c.timeScale);
        auto* counter = Engine::GameObject::Create("C")->AddComponent<StepCounter>();
        int hookSteps = 0;
        // The callback holds a reference to hookSteps, so the counter is declared first and
        // outlives the hook.
        Engine::FrameHook hook = runtime.AddHook(Engine::FrameStep::FixedStep, [&hookSteps] { ++hookSteps; });
        runtime.RunFrames(c.frames);
        EXPECT_EQ(counter->m_steps, c.expectedSteps)
            << "frame " << c.frameDelta << " s, step " << c.fixedDelta << " s, scale " << c.timeScale << ", "
            << c.frames << " frames";
        EXPECT_EQ(hookSteps, c.expectedSteps) << "FixedStep hooks, frame " << c.frameDelta << " s";
    }
}

TEST(FixedSteps, RunBeforeUpdateWithTheFixedStepAsDeltaTime) {
    Runtime runtime;  // 1/60 s frames, 0.02 s steps
    auto* counter = Engine::GameObject::Create("C")->AddComponent<StepCounter>();
    // After frame 2 the accumulator holds 0.0333 s, pays one step and keeps 0.0133 s. The
    // remainder shrinks by 0.0033 s per frame until frame 6 uses it up exactly, so frame 7 owes
    // nothing again, like frame 1.
    runtime.RunFrames(12);
    // Frame 1 owes no step yet; after that five steps fall in every six frames.
    EXPECT_EQ(counter->m_stepsPerFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(counter->m_fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(counter->m_frameDelta, 1.0f / 60);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST(TimeValues, ScaledAndUnscaledClocksAdvancePerFrame) {
    Runtime runtime;
    runtime.RunFrames(10);
    Time::SetTimeScale(0.5f);
    runtime.RunFrames(10);
    EXPECT_EQ(Time::FrameCount(), 20);
    // Ten full frames and ten at half scale: 0.1667 + 0.0833 = 0.25 s, while the unscaled clock
    // reaches 0.3333 s.
    EXPECT_NEAR(Time::TimeSinceStart(), 10.0 / 60 + 10.0 / 120, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 20.0 / 60, 1e-9);
    // With a set frame length this clock also advances by frames, not by the time the test really
    // takes.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 20.0 / 60, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 120);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60);

    // A negative scale is stored as 0, so time can stop but not run backwards. The frame that
    // follows adds nothing to the scaled clock.
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    runtime.Frame();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::TimeSinceStart(), 10.0 / 60 + 10.0 / 120, 1e-9);
}

TEST(TimeValues, ALongFrameCountsAsAtMostTheMaximumDelta) {
    Runtime runtime(FrameDelta(2.0));
    runtime.Frame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3);
    EXPECT_NEAR(Time::TimeSinceStart(), 1.0 / 3, 1e-6);
}

// Takes the generator by reference, so the draws advance the caller's sequence and a second call
// continues it.
std::vector<std::uint32_t> Draws(RandomGenerator& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextUInt());
    return values;
}

// A run's wall clock starts at its time and runs with unscaled time, so a time scale of 0
// does not stop the day; the system clock is back once the runtime ends.
TEST(TimeValues, ARunsWallClockRunsWithUnscaledTimeUntilTheRuntimeEnds) {
    using Engine::DateTime;
    // Both texts name the same instant, since 09:08:09 at +02:00 is 07:08:09 UTC. The offset must
    // be applied when the start is parsed.
    for (const char* text : {"9000-05-06T07:08:09Z", "9000-05-06T09:08:09+02:00"}) {
        SCOPED_TRACE(text);
        // A year this far ahead lets the last check tell the run's clock from the system clock.
        const DateTime start(9000, 5, 6, 7, 8, 9, Engine::DateTimeKind::Utc);
        {
            Engine::RuntimeOptions options;
            // A quarter second is exact in binary and below the 1/3 s limit, so the times can be
            // compared for equality.
            options.fixedFrameDelta = 0.25;
            options.wallClockStart = DateTime::Parse(text);
            Runtime runtime(options);
            EXPECT_EQ(DateTime::UtcNow(), start);
            EXPECT_EQ(DateTime::UtcNow().Kind(), Engine::DateTimeKind::Utc);
            Time::SetTimeScale(0.0f);
            runtime.RunFrames(2);
            EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(0.5));
            // Two frames at scale 3 still add 0.5 s, not 1.5 s.
            Time::SetTimeScale(3.0f);
            runtime.RunFrames(2);
            EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(1.0));
            EXPECT_EQ(DateTime::Now(), start.AddSeconds(1.0).ToLocalTime());
        }
        EXPECT_LT(DateTime::UtcNow(), start) << "the system clock";
    }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    for (std::uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
        RandomGenerator a(seed);
        RandomGenerator b(seed);
        std::vector<std::uint32_t> drawn = Draws(a, 200);
        EXPECT_EQ(drawn, Draws(b, 200)) << "seed " << seed;
        // Never stuck, seed 0 included.
        EXPECT_GT(std::set<std::uint32_t>(drawn.begin(), drawn.end()).size(), 190u) << "seed " << seed;
    }
    RandomGenerator one(1);
    RandomGenerator two(2);
    EXPECT_NE(Draws(one, 10), Draws(two, 10));

    // The runtime's generator follows its seed, and InitState restarts it.
    Engine::RuntimeOptions options;
    options.seed = 42;
    Runtime runtime(options);
    // Equal results also require that the runtime has drawn nothing from its generator before this
    // point.
    RandomGenerator reference(42);
    EXPECT_EQ(Engine::Random::Value(), reference.Value());
    Engine::Random::InitState(42);
    reference.InitState(42);
    EXPECT_EQ(Engine::Random::Range(0, 1000), reference.Range(0, 1000));
}

TEST(Random, RestoringTheStateRepeatsTheDraws) {
    Runtime runtime;
    // Moves the generator off its starting state, so restoring the saved state can't be confused
    // with reseeding.
    Engine::Random::Value();
    Engine::RandomState saved = Engine::Random::State();
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Engine::Random::Range(-3.0f, 7.0f));
    Engine::Random::SetState(saved);
    EXPECT_EQ(Engine::Random::State(), saved);
    std::vector<float> again;
    for (int i = 0; i < 50; ++i) again.push_back(Engine::Random::Range(-3.0f, 7.0f));
    EXPECT_EQ(first, again);
}

TEST(Random, IntRangeExcludesTheTopAndGivesMinWhenEmpty) {
    RandomGenerator random(7);
    struct Case {
        int min, max;
    };
    // The width of INT_MIN..INT_MAX doesn't fit in an int, so Range must not compute it as one.
    // The width check below widens to long long for the same reason.
    for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{10, 11}, Case{INT_MIN, INT_MAX}, Case{-2, 0}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // Small ranges are covered completely.
        if (static_cast<long long>(c.max) - c.min <= 10) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
        }
    }
    // Equal and reversed bounds both count as empty: 5..2 gives 5.
    for (const Case c : {Case{5, 5}, Case{5, 2}, Case{-1, -3}}) {
        EXPECT_EQ(random.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
    }
}

TEST(Random, FloatDrawsStayWithinTheirBounds) {
    RandomGenerator random(99);
    // Both start outside 0..1 on the far side, so the first draw replaces them.
    float lowest = 2.0f, highest = -1.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        // Unlike the int overload, the float draws may reach their upper bound.
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = random.Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
    }
    // Spread over the whole interval, not bunched.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, SphereDrawsHaveTheRightLength) {
    RandomGenerator random(3);
    Engine::Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        Engine::Vector3 on = random.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f) << "draw " << i;
        // Opposite directions cancel out. For uniform draws the mean's length is typically about 1
        // / sqrt(2000), or 0.022, well under the 0.1 limit.
        sum = sum + on;
        ASSERT_LE(random.InsideUnitSphere().Magnitude(), 1.0f + 1e-5f) << "draw " << i;
    }
    // No favoured direction: the mean of 2000 unit vectors is near the origin.
    EXPECT_LT((sum / 2000.0f).Magnitude(), 0.1f);
}

}  // namespace
