// Commands around an action.
#include "core/commands/CommandTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace CommandTestKit;

using ActionCommandTest = Commands;

// Both values count as completion; false is a result, not a command still running.
TEST_F(ActionCommandTest, CompletesWhenTheActionCallsBackWithItsValue) {
    for (const bool value : {true, false}) {
        m_events.clear();
        // Without a result the child parks its callback in m_pending, which lets the test look at
        // the command between start and completion.
        auto command = Child("act", std::nullopt);
        Record(*command);
        command->Execute();
        EXPECT_EQ(m_events, Events{"act"});
        EXPECT_FALSE(command->IsCompleted());
        Finish("act", value);
        EXPECT_EQ(m_events, (Events{"act", value ? "done true" : "done false"}));
        EXPECT_TRUE(command->IsCompleted());
    }
}

// Whoever hears the completion may ask the command again (the boot polls IsCompleted): it
// reads as completed already, on success and on failure.
TEST_F(ActionCommandTest, ItsListenersReadItAsCompleted) {
    for (const bool value : {true, false}) {
        auto command = Child("act", std::nullopt);
        std::vector<bool> seen;
        auto subscription = command->Completed().Add([&](ICommand&, bool) { seen.push_back(command->IsCompleted()); });
        command->Execute();
        Finish("act", value);
        // One element also proves that the completion was raised once.
        EXPECT_EQ(seen, std::vector<bool>{true}) << value;
    }
}

TEST_F(ActionCommandTest, ACallbackOutlivingItsCommandDoesNothing) {
    auto command = Child("act", std::nullopt);
    Record(*command);
    command->Execute();
    // The callback is still in m_pending after the command is destroyed, so calling it must
    // neither reach the dead command nor raise its completion.
    command.reset();
    Finish("act", true);
    EXPECT_EQ(m_events, Events{"act"});
}

// A null action is accepted at creation. Execute then leaves the command uncompleted instead of
// completing it with false, so a listener hears nothing.
TEST_F(ActionCommandTest, WithoutAnActionExecuteDoesNothing) {
    auto command = m_container.Resolve<ActionCommand::Factory>()->Create(nullptr);
    Record(*command);
    command->Execute();
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(command->IsCompleted());
}

}  // namespace
