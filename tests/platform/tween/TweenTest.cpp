// Value and transform tweens, their timing within the frame, kills and destroyed targets.
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Tween::Ease;

constexpr float kFrame = 1.0f / 60.0f;  // the runtime's default frame time

class TweenTest : public ::testing::Test {
protected:
    static Engine::Transform& MakeTransform(const std::string& name) {
        return Engine::GameObject::Create(name)->GetTransform();
    }

    // Time moves only when a test asks for a frame, so the state between two frames can be
    // checked.
    Engine::Runtime m_runtime;
};

// Runs a function from its Update, once, and records what LateUpdate sees.
class Probe : public Engine::Component {
public:
    std::function<void()> m_onUpdate;
    std::function<void()> m_onLateUpdate;
    void Update() override {
        // The member is emptied before the function is called, which makes it run once even if it
        // throws, and lets it set a successor for the next frame.
        if (m_onUpdate) std::exchange(m_onUpdate, nullptr)();
    }
    void LateUpdate() override {
        if (m_onLateUpdate) m_onLateUpdate();
    }
};

// Stands in for the UI's rectangle transform.
class AnchoredBox : public Engine::Component {
public:
    // DoAnchorPos works through this getter and the setter below, with no need of a real rectangle
    // transform.
    Vector2 AnchoredPosition() const { return m_position; }
    void SetAnchoredPosition(Vector2 p) { m_position = p; }

private:
    Vector2 m_position;
};

TEST_F(TweenTest, LinearMoveIsHalfWayAtTheMidpointAndLandsExactlyOnTheEndOnItsLastFrame) {
    Engine::Transform& t = MakeTransform("mover");
    t.SetPosition({1, 1, 1});
    const Vector3 end{3.5f, -6.25f, 9.1f};
    int completions = 0;
    auto tween = Tween::DoMove(t, end, 10 * kFrame).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

    m_runtime.RunFrames(5);
    // Half way between start and end on each axis: x is (1 + 3.5) / 2 = 2.25, y is (1 - 6.25) / 2
    // = -2.625 and z is (1 + 9.1) / 2 = 5.05.
    EXPECT_TRUE(Vector3::Approximately(t.Position(), {2.25f, -2.625f, 5.05f}, 1e-5f));
    m_runtime.RunFrames(4);
    // Nine of ten frames have run; a tween that finished a frame early would fail here.
    EXPECT_NE(t.Position(), end);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());

    m_runtime.Frame();
    EXPECT_EQ(t.Position(), end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());

    // Moved by hand after the end: a finished tween must not write its target again.
    t.SetPosition({0, 0, 0});
    m_runtime.RunFrames(3);
    EXPECT_EQ(t.Position(), Vector3(0, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensStepBetweenLateUpdateAndRenderAndOnesMadeDuringAFrameWaitForTheNext) {
    float value = 0.0f;
    std::vector<std::string> log;
    auto* probe = Engine::GameObject::Create("probe")->AddComponent<Probe>();
    // The value is logged once before the Tween step and once after it in each frame, so a change
    // between the two lines can only come from that step.
    probe->m_onLateUpdate = [&] { log.push_back("late " + std::to_string(value)); };
    auto render =
        m_runtime.AddHook(Engine::FrameStep::Render, [&] { log.push_back("render " + std::to_string(value)); });
    auto setter = [&](float v) { value = v; };
    // The nested lambdas refer to value and setter in the test body, which outlive this function;
    // the probe drops it after its one call.
    probe->m_onUpdate = [&] {
        Tween::To([&] { return value; }, setter, 1.0f, 2 * kFrame).SetEase(Ease::Linear).OnComplete([&] {
            // Made inside the Tween step: does not move until the next frame either.
            Tween::To([&] { return value; }, setter, 3.0f, kFrame).SetEase(Ease::Linear);
        });
    };

    m_runtime.RunFrames(4);
    // Each "late" line repeats the "render" line of the frame before. The follow-up made on frame
    // 3 leaves that frame's render at 1 and covers its whole way to 3 on frame 4.
    const std::vector<std::string> expected = {
        "late 0.000000", "render 0.000000",  // made in Update of frame 1
        "late 0.000000", "render 0.500000",  //
        "late 0.500000", "render 1.000000",  // done; the follow-up is made
        "late 1.000000", "render 3.000000",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEndsAfterOnStart) {
    Engine::Transform& t = MakeTransform("delayed");
    std::vector<long long> started;
    // The delay ends on frame 2, where OnStart moves the object to 4 before the start is read; the
    // two frames of movement are then 3 and 4.
    Tween::DoLocalMove(t, {10, 0, 0}, 2 * kFrame).SetEase(Ease::Linear).SetDelay(2 * kFrame).OnStart([&] {
        started.push_back(Engine::Time::FrameCount());
        t.SetLocalPosition({4, 0, 0});
    });
    m_runtime.Frame();
    t.SetLocalPosition({2, 0, 0});  // still in the delay: the tween does not hold on to this
    m_runtime.Frame();
    EXPECT_EQ(started, std::vector<long long>{2});
    // No movement yet on the frame that ends the delay: this is the start value set by OnStart,
    // not the 2 set during the delay.
    EXPECT_EQ(t.LocalPosition(), Vector3(4, 0, 0));
    m_runtime.Frame();
    // Half way from 4 to 10. A start read at 2 would give 6 here, and one read at creation 5.
    EXPECT_TRUE(Vector3::Approximately(t.LocalPosition(), {7, 0, 0}));
    m_runtime.Frame();
    EXPECT_EQ(t.LocalPosition(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, TransformTweensLandExactlyOnTheirEnds) {
    Engine::Transform& parent = MakeTransform("parent");
    // A turned parent makes the child's local and world values differ, so a local tween that used
    // world values would miss its end.
    parent.SetLocalEulerAngles({0, 30, 0});
    Engine::Transform& t = Engine::GameObject::Create("child", &parent)->GetTransform();
    Tween::DoLocalMove(t, {1, 2, 3}, 3 * kFrame);
    Tween::DoScale(t, {2, 3, 4}, 3 * kFrame);
    Tween::DoLocalRotate(t, {0, 90, 0}, 2 * kFrame).SetEase(Ease::Linear);
    Engine::Transform& other = MakeTransform("other");
    // A single number scales all three axes alike.
    Tween::DoScale(other, 0.5f, kFrame);
    Tween::DoRotate(other, {0, 0, 270}, 3 * kFrame);

    m_runtime.Frame();
    // One of the two linear frames of a quarter turn gives 45 degrees.
    EXPECT_NEAR(Engine::Quaternion::Angle(Engine::Quaternion::Identity, t.LocalRotation()), 45.0f, 1e-3f);
    m_runtime.RunFrames(2);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.LocalScale(), Vector3(2, 3, 4));
    const Engine::Quaternion q = t.LocalRotation(), r = Engine::Quaternion::Euler(0, 90, 0);
    // The components are compared one by one as plain floats, so the rotation must end on the very
    // values Euler gives and not merely near them.
    EXPECT_TRUE(q.x == r.x && q.y == r.y && q.z == r.z && q.w == r.w);
    EXPECT_EQ(other.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Checks where the turn ends, not which way round it went, and allows for rounding.
    EXPECT_LT(Engine::Quaternion::Angle(other.Rotation(), Engine::Quaternion::Euler(0, 0, 270)), 1e-3f);
}

TEST_F(TweenTest, ValueTweensDriveEachTypeWithTheDefaultEaseOutQuad) {
    float f = 0.0f;
    int i = 0;
    Vector2 v;
    Engine::Color c = Engine::Color::Black;
    // No ease is set here, nor for the vector and the colour below, so these three show the
    // default.
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 1.0f, 2 * kFrame);
    Tween::To([&] { return i; }, [&](int x) { i = x; }, 10, 2 * kFrame).SetEase(Ease::InQuad);
    Tween::To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2(4, -8), 2 * kFrame);
    Tween::To([&] { return c; }, [&](Engine::Color x) { c = x; }, Engine::Color(0.2f, 0.4f, 0.6f, 0.8f), 2 * kFrame);

    m_runtime.Frame();
    // Half way in time, ease-out gives 1 - (1 - 0.5)^2 = 0.75, which also yields 3 and -6 for the
    // vector and 0.6 * 0.75 = 0.45 for blue.
    EXPECT_NEAR(f, 0.75f, 1e-6f);
    // Ease-in gives 0.5^2 = 0.25 of 10, which is 2.5 before rounding.
    EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
    EXPECT_TRUE(Vector2::Approximately(v, {3, -6}));
    EXPECT_NEAR(c.b, 0.45f, 1e-6f);
    m_runtime.Frame();
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(v, Vector2(4, -8));
    EXPECT_EQ(c, Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(TweenTest, DoAnchorPosDrivesAnythingWithAnAnchoredPosition) {
    auto* box = Engine::GameObject::Create("box")->AddComponent<AnchoredBox>();
    box->SetAnchoredPosition({10, 10});
    Tween::DoAnchorPos(*box, {20, 30}, 2 * kFrame).SetEase(Ease::Linear);
    m_runtime.Frame();
    EXPECT_TRUE(Vector2::Approximately(box->AnchoredPosition(), {15, 20}));
    // Kill returns how many tweens it stopped for the target.
    EXPECT_EQ(Tween::Kill(box), 1);  // the box is the target
    m_runtime.Frame();
    EXPECT_TRUE(Vector2::Approximately(box->AnchoredPosition(), {15, 20}));
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAskedTo) {
    // Covers both ways to reach a tween, through its handle or through its target, each with and
    // without completion.
    struct Case {
        const char* name;
        bool byTarget;
        bool complete;
    };
    for (const Case k : {Case{"handle", false, false}, Case{"handle, complete", false, true},
                         Case{"target", true, false}, Case{"target, complete", true, true}}) {
        SCOPED_TRACE(k.name);
        // New objects for each pass, since the runtime and the objects of earlier passes live on
        // through the loop.
        Engine::Transform& t = MakeTransform("killed");
        Engine::Transform& bystander = MakeTransform("bystander");
        int completions = 0;
        auto tween =
            Tween::DoLocalMove(t, {10, 0, 0}, 4 * kFrame).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        auto sequence = Tween::Sequence::Create();
        // SetTarget is what lets a kill by target find the sequence, so that call counts 2. Its
        // callback adds to the same counter as the tween, so completing both also gives 2.
        sequence.AppendInterval(2 * kFrame).AppendCallback([&] { ++completions; }).SetTarget(&t);
        auto other = Tween::DoLocalMove(bystander, {10, 0, 0}, 4 * kFrame);
        m_runtime.Frame();
        // One of four linear frames has run, so x is about 2.5: the tween has moved but is far
        // from its end.
        const Vector3 before = t.LocalPosition();

        if (k.byTarget) {
            EXPECT_EQ(Tween::Kill(&t, k.complete), 2);
        } else {
            tween.Kill(k.complete);
            sequence.Kill(k.complete);
        }
        // Checked before another frame runs: a kill takes effect at once.
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_EQ(completions, k.complete ? 2 : 0);
        const Vector3 expected = k.complete ? Vector3(10, 0, 0) : before;
        EXPECT_EQ(t.LocalPosition(), expected);
        // Long enough for a tween that was not really stopped to reach its end, and for the
        // bystander, which no kill may touch, to reach its own.
        m_runtime.RunFrames(4);
        EXPECT_EQ(t.LocalPosition(), expected);
        EXPECT_EQ(completions, k.complete ? 2 : 0);
        EXPECT_EQ(bystander.LocalPosition(), Vector3(10, 0, 0));
    }
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingThemselves) {
    float a = 0.0f, b = 0.0f;
    int updates = 0, completions = 0;
    // Made before the second tween and stepped before it. On its second update it kills every
    // tween, itself included, while the manager is in the middle of a step.
    auto first = Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 4 * kFrame).OnUpdate([&] {
        if (++updates == 2) Tween::KillAll();
    });
    first.OnComplete([&] { ++completions; });
    auto second =
        Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 4 * kFrame).OnComplete([&] { ++completions; });
    auto self = Tween::DelayedCall(0.0f, [] {});
    // Captured by reference, so the handle must live until the callback has run.
    self.OnComplete([&] { self.Kill(); });  // killing a completed tween from its own callback

    m_runtime.Frame();
    const float firstB = b;
    m_runtime.Frame();
    EXPECT_EQ(b, firstB);  // killed earlier in the same step, so it did not move in it
    // Read after the step that killed the tween, because the first tween, unlike the second, had
    // its turn in that step.
    const float frozenA = a;
    m_runtime.RunFrames(4);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a, frozenA);
    EXPECT_EQ(b, firstB);
    EXPECT_FALSE(first.IsActive() || second.IsActive() || self.IsActive());
}

TEST_F(TweenTest, ATweenOnADestroyedTargetStopsSilently) {
    Engine::GameObject* go = Engine::GameObject::Create("doomed");
    Engine::Transform& t = go->GetTransform();
    int updates = 0, completions = 0, sequenceCalls = 0;
    auto move = Tween::DoMove(t, {5, 0, 0}, 6 * kFrame).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    float value = 0.0f;
    // The getter and setter touch only a local float; the target passed last serves just to tie
    // the tween's life to the object.
    auto valueTween = Tween::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 6 * kFrame, &t);
    auto owned = Tween::Sequence::Create();
    // The target here is the object itself and not its transform, and the callback at frame 4 lies
    // beyond the destruction, so it must never run.
    owned.AppendInterval(4 * kFrame).AppendCallback([&] { ++sequenceCalls; }).SetTarget(go);
    // A nested tween of the dead target drops out; its sequence goes on.
    auto outer = Tween::Sequence::Create();
    // Adds 10 where the owned sequence adds 1, so the total tells which callbacks ran: 10 means
    // this one alone.
    outer.Append(Tween::DoLocalMove(t, {0, 5, 0}, 6 * kFrame)).AppendCallback([&] { sequenceCalls += 10; });

    m_runtime.RunFrames(2);
    Engine::Destroy(go);
    m_runtime.Frame();  // still there during this frame's Tween step; freed at its end
    // The baselines are taken after that last frame, since the tweens may still have moved in its
    // Tween step.
    const int updatesBefore = updates;
    const float valueBefore = value;
    EXPECT_FALSE(move.IsActive());
    // Nine frames in all, past the six that each tween would have needed and past the outer
    // sequence's callback.
    m_runtime.RunFrames(6);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, valueBefore);
    // The first two were stopped with their target, while the outer sequence is inactive because
    // it played to its end.
    EXPECT_FALSE(valueTween.IsActive() || owned.IsActive() || outer.IsActive());
    EXPECT_EQ(sequenceCalls, 10);
}

TEST(DelayedCall, FiresOnTheFrameWhoseAccumulatedTimeReachesTheDelay) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        float delay;
        long long frame;  // 0: never within 120 frames
    };
    // A delay of 0.5 s takes 30 frames at 1/60 s each, and 60 at half speed. Ignoring the scale
    // gives 30 whether it is 0 or 2. A delay of 0 waits for the first frame instead of firing
    // inside the call. In the last case a frame adds 0.0125 s, so 0.3 s is due on frame 24, and a
    // strict comparison would fire on 25.
    const Case cases[] = {
        {1.0f, false, 0.5f, 30}, {0.5f, false, 0.5f, 60}, {1.0f, false, 0.0f, 1},
        {0.0f, false, 0.5f, 0},  {0.0f, true, 0.5f, 30},  {2.0f, true, 0.5f, 30},
        {0.75f, false, 0.3f, 24},  // 24 float frame times add up to just under 0.3f
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.timeScale << " ignore " << k.ignoreTimeScale << " delay "
                                        << k.delay);
        // One runtime for each case, so that every case counts its frames from 1.
        Engine::Runtime runtime;
        Engine::Time::SetTimeScale(k.timeScale);
        std::vector<long long> fired;
        Tween::DelayedCall(k.delay, [&] { fired.push_back(Engine::Time::FrameCount()); }, k.ignoreTimeScale);
        runtime.RunFrames(120);
        // Comparing the whole list also catches a call that fires twice.
        EXPECT_EQ(fired, k.frame == 0 ? std::vector<long long>{} : std::vector<long long>{k.frame});
    }
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndEndOnTheirLastLoop) {
    struct Case {
        const char* name;
        Tween::LoopType type;
        std::vector<float> values;  // after each frame
    };
    // Two loops of two frames end on frame 4; the fifth value shows that nothing moves afterwards.
    // Restart reads 0 on frame 2 because the next loop has already begun, while yoyo reads 1 there
    // as it turns and ends back at 0.
    const Case cases[] = {
        {"restart", Tween::LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {"yoyo", Tween::LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        float value = 0.0f;
        int completions = 0;
        Tween::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 2 * kFrame)
            .SetEase(Ease::Linear)
            .SetLoops(2, k.type)
            .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < k.values.size(); ++i) {
            m_runtime.Frame();
            seen.push_back(value);
        }
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], k.values[i], 1e-5f) << "frame " << i + 1;
        // The last frame must land on the end itself, with no tolerance.
        EXPECT_EQ(seen[3], k.values[3]);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    float value = 0.0f;
    int completions = 0;
    // A loop count of -1 never runs out, so only a call such as Complete can bring this tween to
    // its completion.
    auto tween = Tween::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 2 * kFrame)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, Tween::LoopType::Yoyo)
                     .OnComplete([&] { ++completions; });
    m_runtime.RunFrames(3);  // half way back in the second loop
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tween.Complete();
    // The second loop runs from 1 back to 0, so its end is 0 and not the 1 given as the end value.
    // No frame is needed for it to apply.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, APausedTweenHoldsUntilPlayed) {
    float value = 0.0f;
    auto tween = Tween::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 4 * kFrame).SetEase(Ease::Linear);
    tween.Pause();
    m_runtime.RunFrames(3);
    EXPECT_EQ(value, 0.0f);
    // A paused tween is still active, though not playing; only a finished or killed one stops
    // being active.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    m_runtime.Frame();
    // One frame of four. The three paused frames do not count, or the value would already be at 1.
    EXPECT_NEAR(value, 0.25f, 1e-5f);
}

}  // namespace
