// The game core's event hub: each of its thirteen raising operations, called through its
// interface, reaches its own event's subscribers in subscription order with its argument;
// with none it does nothing.
#include "meta/game_core/StateManagerProxy.h"

#include "meta/game_core/BaseGameState.h"
#include "platform/object/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using Source = Rx::EventSource<>& (StateManagerProxy::*)();

// Needs no behaviour, since the tests compare only its address.
class AnyState : public BaseGameState {};

// One row of the table: how to listen to an event and how to raise it, so that one test body can
// treat events with different argument types alike.
struct HubEvent {
    std::string tag;
    std::string argument;  // what a subscriber logs after the tag
    // Takes the name to log, so the same row can subscribe several times and its subscribers can
    // be told apart. The caller must keep the returned subscription, as dropping it ends the
    // listening.
    std::function<Rx::Subscription(StateManagerProxy&, Log&, std::string)> subscribe;
    std::function<void(StateManagerProxy&)> raise;
};

class StateManagerProxyTest : public testing::Test {
protected:
    // For events without an argument. `source` is a pointer to the member function that returns
    // the event, so the row is tied to a proxy only when it is subscribed.
    HubEvent Plain(std::string tag, Source source, std::function<void(StateManagerProxy&)> raise) {
        return {std::move(tag), "",
                [source](StateManagerProxy& p, Log& log, std::string name) {
                    // The name is copied because the parameter is gone once this returns; the log
                    // is held by reference and must outlive the subscription.
                    return (p.*source)().Add([&log, name] { log.push_back(name); });
                },
                std::move(raise)};
    }
    HubEvent OfState(std::string tag, Rx::EventSource<BaseGameState&>& (StateManagerProxy::*source)(),
                     std::function<void(StateManagerProxy&)> raise) {
        return {std::move(tag), ":state",
                [this, source](StateManagerProxy& p, Log& log, std::string name) {
                    return (p.*source)().Add([this, &log, name](BaseGameState& s) {
                        // Compares addresses, so a copy of the state or another state logs
                        // ":other" and fails the match.
                        log.push_back(name + (&s == &m_state ? ":state" : ":other"));
                    });
                },
                std::move(raise)};
    }

    // Each raise goes through a cast to the interface that declares it, the way a caller holding
    // only that interface would reach it. Several rows capture the fixture, so the table must not
    // outlive it.
    std::vector<HubEvent> Events() {
        return {
            OfState("GameStateEnter", &StateManagerProxy::OnGameStateEnterEvent,
                    [this](StateManagerProxy& p) { static_cast<IGameState&>(p).OnGameStateEnter(m_state); }),
            OfState("GameStateExit", &StateManagerProxy::OnGameStateExitEvent,
                    [this](StateManagerProxy& p) { static_cast<IGameState&>(p).OnGameStateExit(m_state); }),
            Plain("LevelStart", &StateManagerProxy::OnLevelStartEvent,
                  [](StateManagerProxy& p) { static_cast<IGameState&>(p).OnLevelStart(); }),
            {"LevelEnd", ":lose",
             [](StateManagerProxy& p, Log& log, std::string name) {
                 // The row raises with false and expects ":lose", so a flag that was inverted on
                 // the way would log ":win".
                 return p.OnLevelEndEvent().Add([&log, name](bool isWin) { log.push_back(name + (isWin ? ":win" : ":lose")); });
             },
             [](StateManagerProxy& p) { static_cast<IGameState&>(p).OnLevelEnd(false); }},
            Plain("SubLevelStart", &StateManagerProxy::OnSubLevelStartEvent,
                  [](StateManagerProxy& p) { static_cast<IGameState&>(p).OnSubLevelStart(); }),
            Plain("SubLevelEnd", &StateManagerProxy::OnSubLevelEndEvent,
                  [](StateManagerProxy& p) { static_cast<IGameState&>(p).OnSubLevelEnd(); }),
            {"ExtendedLoadLevelComplete", ":asset",
             [this](StateManagerProxy& p, Log& log, std::string name) {
                 // Only the pointer's identity is checked, which is why a plain Object will do as
                 // the asset.
                 return p.OnExtendedLoadLevelCompleteEvent().Add([this, &log, name](Engine::Object* asset) {
                     log.push_back(name + (asset == &m_asset ? ":asset" : ":other"));
                 });
             },
             [this](StateManagerProxy& p) { static_cast<ILevelPreLoader&>(p).OnExtendedLoadLevelComplete(&m_asset); }},
            Plain("PreLoadLevelComplete", &StateManagerProxy::OnPreLoadLevelCompleteEvent,
                  [](StateManagerProxy& p) { static_cast<ILevelPreLoader&>(p).OnPreLoadLevelComplete(); }),
            Plain("StateComplete", &StateManagerProxy::OnStateCompleteEvent,
                  [](StateManagerProxy& p) { static_cast<IStateComplete&>(p).OnStateComplete(); }),
            Plain("ReturnToMenu", &StateManagerProxy::OnReturnToMenuEvent,
                  [](StateManagerProxy& p) { static_cast<ILevelExit&>(p).OnReturnToMenu(); }),
            Plain("LevelComplete", &StateManagerProxy::OnLevelCompleteEvent,
                  [](StateManagerProxy& p) { static_cast<ILevelResult&>(p).OnLevelComplete(); }),
            Plain("LevelRestart", &StateManagerProxy::OnLevelRestartEvent,
                  [](StateManagerProxy& p) { static_cast<ILevelResult&>(p).OnLevelRestart(); }),
            Plain("LevelFail", &StateManagerProxy::OnLevelFailEvent,
                  [](StateManagerProxy& p) { static_cast<ILevelResult&>(p).OnLevelFail(); }),
        };
    }

    AnyState m_state;
    Engine::Object m_asset;
    StateManagerProxy m_proxy;
};

TEST_F(StateManagerProxyTest, EachRaiseReachesOnlyItsOwnSubscribersInOrderWithItsArgument) {
    const std::vector<HubEvent> events = Events();
    // Stops the test if a row is lost from the table, as the loops below would then skip that
    // event unnoticed.
    ASSERT_EQ(events.size(), 13u);
    for (const HubEvent& event : events) event.raise(m_proxy);  // none subscribed: nothing happens

    // Declared before the subscriptions, so it is destroyed after them and their callbacks never
    // refer to a dead log.
    Log log;
    std::vector<Rx::Subscription> subscriptions;
    // Both subscribers of every event are in place before the first raise. An event that also
    // reached another's subscribers would then add a line to the log.
    for (const HubEvent& event : events) {
        subscriptions.push_back(event.subscribe(m_proxy, log, event.tag + "#1"));
        subscriptions.push_back(event.subscribe(m_proxy, log, event.tag + "#2"));
    }
    for (const HubEvent& event : events) {
        log.clear();
        event.raise(m_proxy);
        // The whole log is compared, so order, argument and number of calls are all fixed:
        // LevelEnd must give exactly "LevelEnd#1:lose", then "LevelEnd#2:lose".
        EXPECT_EQ(log, (Log{event.tag + "#1" + event.argument, event.tag + "#2" + event.argument}));
    }

    // Destroying the subscription objects is the only unsubscribing done here; the raises after it
    // must leave the log empty.
    subscriptions.clear();
    log.clear();
    for (const HubEvent& event : events) event.raise(m_proxy);
    EXPECT_TRUE(log.empty());
}

}  // namespace
