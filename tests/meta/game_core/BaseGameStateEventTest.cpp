// Callbacks filed by state class reach that class and its subclasses; those under
// BaseGameState reach every state. Keys are called in the order they were first used.
#include "meta/game_core/BaseGameStateEvent.h"

#include "meta/game_core/BaseGameState.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using Zarvo::Meta::GameCore::BaseGameStateEvent;

// CallEvent looks at the state's dynamic type and runs the callbacks of matching keys. The test
// subscribes under three keys, raises the event for three states and compares the tags logged.
// Registering the bases lets a subclass be matched to its parent's key.
class FailState : public BaseGameState {};
class TimedFailState : public FailState {};
class MenuState : public BaseGameState {};
const bool registered = Reflect::Register<FailState>("BaseGameStateEventTest.FailState").Base<BaseGameState>() &&
                        Reflect::Register<TimedFailState>("BaseGameStateEventTest.TimedFailState").Base<FailState>() &&
                        Reflect::Register<MenuState>("BaseGameStateEventTest.MenuState").Base<BaseGameState>();

TEST(BaseGameStateEvent, ReachesTheStatesClassAndItsBasesInKeyOrder) {
    BaseGameStateEvent event;
    Log log;
    FailState fail;
    TimedFailState timed;
    MenuState menu;
    const auto record = [&log](const char* tag) {
        return [&log, tag](BaseGameState&) { log.push_back(tag); };
    };
    Rx::Subscription onFail = event.Subscribe<FailState>(record("fail#1"));
    Rx::Subscription onAny = event.Subscribe(record("any"));
    // FailState is already a key, so this callback joins it and runs before "any", although it was
    // subscribed later. The typeid form and the template form share that key.
    Rx::Subscription onFailAgain = event.Subscribe(typeid(FailState), record("fail#2"));
    Rx::Subscription onTimed = event.Subscribe<TimedFailState>(record("timed"));

    const std::vector<std::pair<BaseGameState*, Log>> cases = {
        {&fail, {"fail#1", "fail#2", "any"}},
        {&timed, {"fail#1", "fail#2", "any", "timed"}},
        {&menu, {"any"}},
    };
    for (const auto& [state, expected] : cases) {
        log.clear();
        event.CallEvent(*state);
        EXPECT_EQ(log, expected);
    }

    // Ends one callback; the other one under FailState stays and keeps its place ahead of "any".
    onFail.Dispose();
    log.clear();
    event.CallEvent(fail);
    EXPECT_EQ(log, (Log{"fail#2", "any"}));
}

}  // namespace
