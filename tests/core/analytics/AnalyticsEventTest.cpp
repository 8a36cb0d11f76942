/*
 * Checks how an event builds and prints its parameters: they keep the order they were added in, a
 * repeated key logs an error and leaves the first value (3, not 4), and a change made through a
 * copy shows in the event it was copied from.
 */
#include "core/analytics/AnalyticsEvent.h"

#include "platform/data/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnalyticsEvent, ChainsRefusesDuplicatesAndPrintsForTheLog) {
    Engine::LogCapture log;
    Zarvo::Core::Analytics::AnalyticsEvent event("game_complete_step");
    EXPECT_EQ(event.ToString(), "game_complete_step ()");
    event.AddParameter("step_number", 3).AddParameter("name", std::string("a")).AddParameter("step_number", 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "step_number"));
    EXPECT_EQ(event.ToString(), R"(game_complete_step ("step_number": "3", "name": "a"))");

    // Copies share the parameters, as the event travels through the senders.
    Zarvo::Core::Analytics::AnalyticsEvent copy = event;
    copy.GetParameters().Set("coins", 7);
    EXPECT_TRUE(event.GetParameters().Contains("coins"));
}

}  // namespace
