// Sequences: placement on the timeline, callback order, chaining, kills, loops.
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Vector3;
using Tween::Ease;
using Tween::Sequence;

// Durations are whole multiples of this, so a position on the timeline can be read as a frame
// number in the expected events.
constexpr float kFrame = 1.0f / 60.0f;

using Events = std::vector<std::pair<long long, std::string>>;  // frame, what happened

class SequenceTest : public ::testing::Test {
protected:
    // The frame number is read when the returned function runs, not when Note is called, so an
    // event carries the frame on which it fired.
    std::function<void()> Note(std::string what) {
        return [this, what] { m_events.emplace_back(Engine::Time::FrameCount(), what); };
    }
    // A linear tween of a float that notes its start and completion.
    Tween::TweenHandle Noted(const std::string& name, float* value, float duration) {
        // The value pointer is copied into both lambdas, so the float must outlive the tween. With
        // an end of 1 and a linear ease, a value that began at 0 equals the fraction played.
        return Tween::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " complete"));
    }

    Engine::Runtime m_runtime;
    Events m_events;
    float m_a = 0.0f, m_b = 0.0f, m_c = 0.0f;
};

TEST_F(SequenceTest, ItemsFireInTimelineOrderOnTheFrameTheSequenceReachesThem) {
    auto seq = Sequence::Create();
    // Append adds at the end, Join beside the tween appended before it, and Insert at a time of
    // its own. C is added last but starts at 4, and its end at 6, not the callback at 5, decides
    // when the sequence completes.
    seq.Append(Noted("A", &m_a, 3 * kFrame))          // 0..3
        .Join(Noted("B", &m_b, kFrame))               // 0..1, with A
        .AppendCallback(Note("callback at 3"))        // A's end
        .AppendInterval(2 * kFrame)                   // to 5
        .AppendCallback(Note("callback at 5"))
        .InsertCallback(kFrame, Note("inserted callback at 1"))
        .Insert(4 * kFrame, Noted("C", &m_c, 2 * kFrame))  // 4..6
        .OnComplete(Note("sequence complete"));

    m_runtime.RunFrames(8);
    // The first frame takes the timeline from 0 to 1, so items placed at 0 and at 1 both fire on
    // it. From then on an item fires on the frame with the number of its position.
    const Events expected = {
        {1, "A start"}, {1, "B start"}, {1, "B complete"}, {1, "inserted callback at 1"},
        {3, "A complete"}, {3, "callback at 3"},  // a tween ending at a time comes before a callback there
        {4, "C start"},
        {5, "callback at 5"},
        {6, "C complete"}, {6, "sequence complete"},
    };
    EXPECT_EQ(m_events, expected);
    EXPECT_EQ(m_a, 1.0f);
    EXPECT_EQ(m_c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ASequenceOfCallbacksAndIntervalsAlonePlays) {
    // The returned handle is dropped, and the sequence must play all the same.
    Sequence::Create()
        .AppendCallback(Note("first"))
        .AppendInterval(2 * kFrame)
        .AppendCallback(Note("second"))
        .AppendCallback(Note("third"))
        .OnComplete(Note("complete"));
    // With nothing on its timeline a sequence still completes, on the first frame it is stepped.
    Sequence::Create().OnComplete(Note("empty complete"));
    m_runtime.RunFrames(3);
    // "second" and "third" share one position and keep the order in which they were added.
    const Events expected = {{1, "first"}, {1, "empty complete"}, {2, "second"}, {2, "third"}, {2, "complete"}};
    EXPECT_EQ(m_events, expected);
}

TEST_F(SequenceTest, ConsecutiveMovesOfOneTransformStartWhereThePreviousEnded) {
    Engine::Transform& t = Engine::GameObject::Create("mover")->GetTransform();
    // The second move must read its start when its turn comes. Half way through it x is 2; had it
    // read the start when it was made, at the origin, x would be 1 there.
    Sequence::Create()
        .Append(Tween::DoLocalMove(t, {2, 0, 0}, 2 * kFrame).SetEase(Ease::Linear))
        .Append(Tween::DoLocalMove(t, {2, 4, 0}, 2 * kFrame).SetEase(Ease::Linear));
    m_runtime.RunFrames(3);
    EXPECT_TRUE(Vector3::Approximately(t.LocalPosition(), {2, 2, 0}));
    m_runtime.Frame();
    EXPECT_EQ(t.LocalPosition(), Vector3(2, 4, 0));
}

TEST_F(SequenceTest, KillingStopsTheTimelineAndKillWithCompletionPlaysItToTheEnd) {
    // Both passes run in one runtime, so the events and the value are reset by hand and the frame
    // number, which keeps counting, is read instead of written out.
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        m_events.clear();
        m_a = 0.0f;
        auto seq = Sequence::Create();
        seq.AppendCallback(Note("first"))
            .Append(Noted("A", &m_a, 2 * kFrame))
            .AppendCallback(Note("last"))
            .OnComplete(Note("complete"));
        // Plays one of A's two frames, so the kill finds it half way, at 0.5.
        m_runtime.Frame();
        seq.Kill(complete);
        const long long frame = Engine::Time::FrameCount();
        m_runtime.RunFrames(3);
        Events expected = {{frame, "first"}, {frame, "A start"}};
        if (complete) {
            // Killing with completion runs the rest inside the Kill call: these events carry the
            // frame already reached, not a later one.
            expected.insert(expected.end(), {{frame, "A complete"}, {frame, "last"}, {frame, "complete"}});
        }
        EXPECT_EQ(m_events, expected);
        EXPECT_EQ(m_a, complete ? 1.0f : 0.5f);
    }
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRestOfTheStep) {
    // The callback below captures this handle by reference, so it must stay in scope while the
    // frames run.
    Sequence seq = Sequence::Create();
    seq.AppendCallback(Note("kills"))
        .AppendCallback([&] { seq.Kill(); })
        .AppendCallback(Note("never"))
        .Append(Noted("A", &m_a, kFrame))
        .OnComplete(Note("never complete"));
    m_runtime.RunFrames(3);
    // Everything in this sequence sits at time 0 or within one frame of it, so without the kill
    // all of it would have fired on frame 1.
    const Events expected = {{1, "kills"}};
    EXPECT_EQ(m_events, expected);
    EXPECT_EQ(m_a, 0.0f);
}

TEST_F(SequenceTest, ARestartLoopReplaysItsCallbacksAndTweensFromTheirStart) {
    Sequence::Create()
        .AppendCallback(Note("loop begins"))
        .Append(Noted("A", &m_a, 2 * kFrame))
        .SetLoops(2)
        .OnComplete(Note("done"));
    m_runtime.Frame();
    EXPECT_NEAR(m_a, 0.5f, 1e-5f);
    m_runtime.Frame();
    // The step that ends the first loop also rewinds for the second, so the value reads 0 after
    // this frame although "A complete" was noted on it.
    EXPECT_NEAR(m_a, 0.0f, 1e-5f);  // the second loop has begun
    m_runtime.RunFrames(3);
    EXPECT_EQ(m_a, 1.0f);
    // A's start is noted once for the whole run but its completion once for each loop, while the
    // sequence's own completion waits for the last loop.
    const Events expected = {{1, "loop begins"}, {1, "A start"}, {2, "A complete"}, {2, "loop begins"},
                             {4, "A complete"}, {4, "done"}};
    EXPECT_EQ(m_events, expected);
}

TEST_F(SequenceTest, RefusesTweensThatPlayAndChangesOnceItPlays) {
    Engine::LogCapture log;
    auto seq = Sequence::Create();
    auto other = Sequence::Create();
    auto shared = Noted("shared", &m_b, kFrame);
    auto alone = Noted("alone", &m_a, 2 * kFrame);
    // The interval stretches the sequence to three frames, so it is still playing when the late
    // callback is offered after the first.
    seq.Append(shared).AppendInterval(2 * kFrame);
    other.Append(shared);                // already in a sequence
    other.Append(Tween::TweenHandle());  // empty
    m_runtime.Frame();
    seq.AppendCallback(Note("late"));    // seq has started
    Sequence::Create().Append(alone);    // already playing on its own, and goes on so
    // One error for each refusal: the shared tween, the empty handle, the late callback and the
    // tween that already plays.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4);
    m_runtime.RunFrames(3);
    // The shared tween runs once though it was offered twice, and the refused one finishes on its
    // own schedule.
    const Events expected = {{1, "shared start"}, {1, "shared complete"}, {1, "alone start"}, {2, "alone complete"}};
    EXPECT_EQ(m_events, expected);
}

}  // namespace
