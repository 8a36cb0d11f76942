// Commands around an action.
#include "core/commands/CommandTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace CommandTestKit;

using ActionCommandTest = Commands;

TEST_F(ActionCommandTest, CompletesWhenTheActionCallsBackWithItsValue) {
    for (const bool value : {true, false}) {
        m_events.clear();
        // Without a preset result the child only stores its callback, so the time between start
        // and completion can be checked.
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

// m_pending still holds the callback after the command's only owner has let go. Calling it must
// neither find the command alive nor raise Completed.
TEST_F(ActionCommandTest, ACallbackOutlivingItsCommandDoesNothing) {
    auto command = Child("act", std::nullopt);
    Record(*command);
    command->Execute();
    command.reset();
    Finish("act", true);
    EXPECT_EQ(m_events, Events{"act"});
}

// Such a command never completes, so whoever waits for its completion goes on waiting.
TEST_F(ActionCommandTest, WithoutAnActionExecuteDoesNothing) {
    auto command = m_container.Resolve<ActionCommand::Factory>()->Create(nullptr);
    Record(*command);
    command->Execute();
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(command->IsCompleted());
}

}  // namespace
