#pragma once
// Callbacks on game states, filed by state class: CallEvent(state) reaches the callbacks filed
// under the state's class and under each of its bases (BaseGameState reaches every state).
// The game-core module keeps one for entered and one for left states. Main thread only.
//
// Keys are called in the order they were first used, each key's callbacks in subscription
// order, over the callbacks present when the call began (Zarvo::Core::Event). A callback is
// removed by disposing the subscription Subscribe returned.

#include "platform/rx/Event.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class BaseGameState;

namespace Zarvo::Meta::GameCore {

class BaseGameStateEvent {
public:
    using Callback = std::function<void(BaseGameState&)>;

    // Under BaseGameState: called for every state.
    [[nodiscard]] Rx::Subscription Subscribe(Callback action);
    template <class T>
    [[nodiscard]] Rx::Subscription Subscribe(Callback action) {
        return Subscribe(std::type_index(typeid(T)), std::move(action));
    }
    // `type` is a state class registered with the type registry (or the state's exact class).
    [[nodiscard]] Rx::Subscription Subscribe(std::type_index type, Callback action);

    void CallEvent(BaseGameState& state);

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<Rx::Event<BaseGameState&>> callbacks;
    };

    std::vector<Entry> m_events;  // in the order the keys were first used
};

}  // namespace Zarvo::Meta::GameCore
