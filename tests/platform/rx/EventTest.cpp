// The multicast callback list of the service contracts.
#include "platform/rx/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both cases of change during a raise: a callback that removes itself, and one that removes a
// later callback and adds another.
TEST(Event, RaisesInOrderAndSurvivesRemovalAndAdditionDuringARaise) {
    Rx::Event<int> event;
    std::vector<std::string> calls;
    Rx::Subscription first, second, third, late;
    // The callback captures the variable by reference, so it must be assigned before Raise runs,
    // as it is here.
    first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.Dispose();  // itself
    });
    second = event.Add([&](int v) {
        calls.push_back("second " + std::to_string(v));
        // Ends `third` before its turn in raise 1, so it is skipped in that same raise.
        third.Dispose();  // one not yet called
        // Added during raise 1, so it first hears raise 2 and "late 1" does not appear.
        late = event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    third = event.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    second.Dispose();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, ASubscriptionMayOutliveItsEvent) {
    // Declared outside the scope so that Dispose runs after the event is gone.
    Rx::Subscription kept;
    {
        Rx::Event<> event;
        event.Raise();  // nobody listens: nothing happens
        kept = event.Add([] {});
    }
    kept.Dispose();
    EXPECT_TRUE(kept.IsDisposed());
}

}  // namespace
