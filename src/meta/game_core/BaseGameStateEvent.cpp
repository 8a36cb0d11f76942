/*
 * Files callbacks by state class and, for a given state, raises those whose key is its class or
 * one of its registered bases.
 */
#include "meta/game_core/BaseGameStateEvent.h"

#include "meta/game_core/BaseGameState.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Zarvo::Meta::GameCore {

Rx::Subscription BaseGameStateEvent::Subscribe(Callback action) { return Subscribe<BaseGameState>(std::move(action)); }

Rx::Subscription BaseGameStateEvent::Subscribe(std::type_index type, Callback action) {
    auto entry = std::find_if(m_events.begin(), m_events.end(), [&](const Entry& e) { return e.type == type; });
    if (entry == m_events.end()) {
        // Entries are not removed when their callbacks are disposed, so indexes stay valid during
        // CallEvent.
        m_events.push_back({type, std::make_unique<Rx::Event<BaseGameState&>>()});
        entry = std::prev(m_events.end());
    }
    return entry->callbacks->Add(std::move(action));
}

void BaseGameStateEvent::CallEvent(BaseGameState& state) {
    const Reflect::Registry& registry = Reflect::Registry::Get();
    const std::type_index stateType(typeid(state));
    const Reflect::TypeInfo* stateInfo = registry.Find(stateType);
    // By index: a callback may add a key, which is first called by the next call.
    const std::size_t count = m_events.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::type_index key = m_events[i].type;
        // An exact match needs no registry, so a state class that is not registered still reaches
        // callbacks filed under itself, but not those under its bases.
        if (key != stateType) {
            const Reflect::TypeInfo* keyInfo = registry.Find(key);
            if (stateInfo == nullptr || keyInfo == nullptr || !stateInfo->IsA(*keyInfo)) continue;
        }
        // A callback may grow m_events here; the event stays put because the entry holds it by
        // pointer.
        m_events[i].callbacks->Raise(state);
    }
}

}  // namespace Zarvo::Meta::GameCore
