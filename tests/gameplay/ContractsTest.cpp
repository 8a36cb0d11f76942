// The shared event type of the service contracts, analytics events and typed level roots.
#include "gameplay/AnalyticsEvent.h"
#include "gameplay/Event.h"
#include "gameplay/LevelInfo.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Event, RaisesInOrderAndSurvivesRemovalAndAdditionDuringARaise) {
    Zarvo::Core::Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because they capture these by reference and dispose or assign
    // them while the event is being raised.
    Rx::Subscription first, second, third, late;
    first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.Dispose();  // itself
    });
    second = event.Add([&](int v) {
        calls.push_back("second " + std::to_string(v));
        third.Dispose();  // one not yet called
        late = event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    third = event.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });

    event.Raise(1);
    // Removal takes effect within the running raise, so "third" is skipped, while an addition
    // waits for the next one, so "late" is not called yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    // Without this the second handler would run again on the next raise and add another "late"
    // handler.
    second.Dispose();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    // Three of the four subscriptions have been disposed by now, which leaves "late". Disposed
    // handlers must not linger in the count.
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, ASubscriptionMayOutliveItsEvent) {
    Rx::Subscription kept;
    {
        Zarvo::Core::Event<> event;
        event.Raise();  // nobody listens: nothing happens
        kept = event.Add([] {});
    }
    // The event is already destroyed here, so disposing must not reach into its handler list, yet
    // the subscription still has to end up marked as disposed.
    kept.Dispose();
    EXPECT_TRUE(kept.IsDisposed());
}

TEST(AnalyticsEvent, ChainsRefusesDuplicatesAndPrintsForTheLog) {
    Engine::LogCapture log;
    Zarvo::Core::Analytics::AnalyticsEvent event("game_complete_step");
    EXPECT_EQ(event.ToString(), "game_complete_step ()");
    // A repeated name logs an error and keeps the first value, so step_number stays 3 and not 4.
    // The chain goes on working after the refusal.
    event.AddParameter("step_number", 3).AddParameter("name", std::string("a")).AddParameter("step_number", 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "step_number"));
    EXPECT_EQ(event.ToString(), R"(game_complete_step ("step_number": "3", "name": "a"))");

    // Copies share the parameters, as the event travels through the senders.
    Zarvo::Core::Analytics::AnalyticsEvent copy = event;
    copy.GetParameters().Set("coins", 7);
    EXPECT_TRUE(event.GetParameters().Contains("coins"));
}

// Two unrelated config types, so that a root typed for one can be handed the other.
class PourConfig : public LevelConfig {};
class OtherConfig : public LevelConfig {};
class PourLevel : public LevelInfoOf<PourConfig> {};

TEST(LevelInfo, ATypedRootKeepsOnlyItsOwnConfigType) {
    Engine::Runtime runtime;
    auto* level = Engine::GameObject::Create("Level")->AddComponent<PourLevel>();
    PourConfig pour;
    OtherConfig other;

    level->Initialize(&pour);
    EXPECT_EQ(level->BaseLevelConfig().Get(), &pour);
    EXPECT_EQ(level->LevelConfig().Get(), &pour);

    Engine::LogCapture log;
    level->Initialize(&other);
    // The untyped config is stored whatever its type. Only the typed one is left empty on a
    // mismatch, with one error logged.
    EXPECT_EQ(level->BaseLevelConfig().Get(), &other);
    EXPECT_FALSE(level->LevelConfig());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);

    // The typed config is empty after the mismatch, so a matching one is set again; otherwise its
    // check after DeInitialize would pass without proving anything.
    level->Initialize(&pour);
    level->DeInitialize();
    EXPECT_FALSE(level->BaseLevelConfig());
    EXPECT_FALSE(level->LevelConfig());
}

}  // namespace
