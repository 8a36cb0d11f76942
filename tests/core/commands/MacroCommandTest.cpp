// Sequences and parallel groups: order, completion, failure lines and lifetimes.
#include "core/commands/CommandTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CommandTestKit;
using Engine::LogLevel;

// Runs each TEST_P below once for a sequence and once for a parallel group, so these tests hold
// only what both have in common.
class MacroCommandTest : public Commands, public ::testing::WithParamInterface<MacroCommandType> {};

TEST_P(MacroCommandTest, EmptyCompletesWithTrueInsideExecute) {
    auto group = Group(GetParam());
    group->Add(nullptr);  // left out, with a line saying so
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1);
    // Has to come before Execute: an empty group completes inside that call, and a later listener
    // would miss it.
    Record(*group);
    group->Execute();
    EXPECT_EQ(m_events, Events{"done true"});
    EXPECT_TRUE(group->IsCompleted());
}

// Each child finishes before the next one starts, so even a parallel group gives the order a, b,
// c.
TEST_P(MacroCommandTest, SynchronousChildrenFinishInsideTheFirstExecuteInAddOrder) {
    auto group = Run(GetParam(), {Child("a"), Child("b"), Child("c")});
    EXPECT_EQ(m_events, (Events{"a", "b", "c", "done true"}));
    EXPECT_TRUE(group->IsCompleted());
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

// The group's only owner lets go of it in its Completed, raised from a failing child's
// callback, at once inside Execute (a parallel group goes on starting its next child) or
// later; the sanitizer build checks that nothing is used after.
TEST_P(MacroCommandTest, AGroupMayBeDroppedInsideItsOwnCompletion) {
    // In the first pass the child fails inside Execute; in the second it waits until Finish is
    // called.
    for (const bool later : {false, true}) {
        m_events.clear();
        m_pending.clear();
        auto group = Group(GetParam());
        // A nested group makes the failure climb two levels: child a ends `inner`, which ends
        // `group`, whose handler then drops both while their calls are still on the stack.
        auto inner = Group(GetParam());
        inner->Add(Child("a", later ? std::nullopt : std::optional<bool>(false)));
        group->Add(inner);
        // Never finishes, so the group can complete only through the failure of a. A sequence does
        // not even start it.
        group->Add(Child("b", std::nullopt));
        auto subscription = group->Completed().Add([&](ICommand&, bool result) {
            m_events.push_back(result ? "done true" : "done false");
            group.reset();
            inner.reset();
        });
        group->Execute();
        if (later) Finish("a", false);
        // Counts one line instead of comparing the whole list, because a parallel group also
        // writes "b" and a sequence does not.
        EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "done false"), 1);
        EXPECT_EQ(group, nullptr);
    }
}

// The last argument names the two runs, so a failure report says Sequence or Parallel instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Groups, MacroCommandTest,
                         ::testing::Values(MacroCommandType::Sequence, MacroCommandType::Parallel),
                         [](const auto& test) { return test.param == MacroCommandType::Sequence ? "Sequence" : "Parallel"; });

using SequenceCommandTest = Commands;

// The failure of b ends the group at once: c is never started, and the log gets a single line,
// naming the failed child's type.
TEST_F(SequenceCommandTest, StopsAtAFailedChildWithOneLine) {
    auto sequence = Run(MacroCommandType::Sequence, {Child("a"), Child("b", false), Child("c")});
    EXPECT_EQ(m_events, (Events{"a", "b", "done false"}));
    EXPECT_TRUE(sequence->IsCompleted());
    ASSERT_EQ(m_log.Lines().size(), 1u);
    EXPECT_EQ(m_log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(m_log.Lines()[0].message,
              "Error on execute command Zarvo.Core.Commands.custom.ActionCommand. Sequence command failed.");
}

TEST_F(SequenceCommandTest, StartsEachChildWhenTheOneBeforeHasCompleted) {
    auto sequence = Run(MacroCommandType::Sequence, {Child("a", std::nullopt), Child("b"), Child("c", std::nullopt)});
    EXPECT_EQ(m_events, Events{"a"});
    // One call carries the sequence through two steps: b starts and completes at once, then c
    // starts and waits.
    Finish("a", true);
    EXPECT_EQ(m_events, (Events{"a", "b", "c"}));
    // Finish leaves the callback in m_pending, which is why a can be finished twice.
    Finish("a", true);  // a second call from a child is not the sequence's business any more
    EXPECT_EQ(m_events, (Events{"a", "b", "c"}));
    Finish("c", true);
    EXPECT_EQ(m_events, (Events{"a", "b", "c", "done true"}));
}

// Each child completes inside its own Execute. If every completion started the next child from
// within itself, 100000 children would nest that many calls deep.
TEST_F(SequenceCommandTest, ALongRunOfImmediateChildrenDoesNotDeepenTheStack) {
    constexpr int kChildren = 100000;
    int ran = 0;
    auto& factory = *m_container.Resolve<ActionCommand::Factory>();
    std::vector<std::shared_ptr<ICommand>> children;
    for (int i = 0; i < kChildren; ++i) {
        // Uses a bare counter instead of Child, which would write 100000 names to m_events.
        children.push_back(factory.Create([&ran](std::function<void(bool)> done) {
            ++ran;
            done(true);
        }));
    }
    auto sequence = Run(MacroCommandType::Sequence, children);
    EXPECT_EQ(ran, kChildren);
    EXPECT_EQ(m_events, Events{"done true"});
}

using ParallelCommandTest = Commands;

TEST_F(ParallelCommandTest, CompletesAfterTheLastChildWhateverTheOrder) {
    auto parallel = Run(MacroCommandType::Parallel, {Child("a", std::nullopt), Child("b"), Child("c", std::nullopt)});
    EXPECT_EQ(m_events, (Events{"a", "b", "c"}));
    Finish("c", true);
    // b and c are done by now, but the group still waits for a, although a was started first.
    EXPECT_FALSE(parallel->IsCompleted());
    Finish("a", true);
    EXPECT_EQ(m_events, (Events{"a", "b", "c", "done true"}));
}

TEST_F(ParallelCommandTest, AFailureCompletesOnceAndLaterResultsAreAbsorbed) {
    // c is still started after b has failed.
    auto parallel = Run(MacroCommandType::Parallel, {Child("a", std::nullopt), Child("b", false), Child("c", std::nullopt)});
    // "done false" comes before "c": the group completes while b is executing, then goes on with
    // its loop over the children.
    EXPECT_EQ(m_events, (Events{"a", "b", "done false", "c"}));
    EXPECT_TRUE(parallel->IsCompleted());
    // One late success and one late failure: neither raises Completed again, and the second
    // failure adds no log line.
    Finish("a", true);
    Finish("c", false);
    EXPECT_EQ(m_events, (Events{"a", "b", "done false", "c"}));
    ASSERT_EQ(m_log.Lines().size(), 1u);
    EXPECT_EQ(m_log.Lines()[0].message,
              "Error on execute command Zarvo.Core.Commands.custom.ActionCommand. Parallel command failed.");
}

}  // namespace
