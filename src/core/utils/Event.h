#pragma once
// The multicast callback list of the service interfaces ("add / remove" of a callback).
// Interfaces hand out the EventSource (subscribe only); the owner keeps the Event and raises.
// Add returns a move-only subscription: disposing or destroying it removes the callback, and
// it may outlive the event. Raise calls the callbacks synchronously, in subscription order;
// with none it does nothing. A callback may remove itself or any other during a raise (a
// removed one is skipped, the rest are still called); one added during a raise is first
// called by the next raise. Main thread only.

#include "platform/rx/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zarvo::Core {

// The subscribing side, which interfaces hand out; raising stays with the owner's Event.
template <class... Args>
class EventSource {
public:
    using Callback = std::function<void(Args...)>;

    EventSource() : m_state(std::make_shared<State>()) {}
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(m_state->entries.begin(), m_state->entries.end(),
                                                      [](const auto& entry) { return !entry->removed; }));
    }

    // An empty callback subscribes nothing.
    [[nodiscard]] Rx::Subscription Add(Callback callback) {
        if (!callback) {
            return Rx::Subscription();
        }
        auto entry = std::make_shared<Entry>();
        entry->id = m_state->nextId++;
        entry->callback = std::move(callback);
        m_state->entries.push_back(entry);
        return Rx::Subscription([weak = std::weak_ptr<State>(m_state), id = entry->id]() {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        });
    }

protected:
    void RaiseAll(Args... args) {
        // Held for the raise: a callback may destroy the event's owner.
        std::shared_ptr<State> state = m_state;
        ++state->depth;
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // By value: a callback may add subscribers and reallocate the list.
            std::shared_ptr<Entry> entry = state->entries[i];
            if (!entry->removed) {
                entry->callback(args...);
            }
        }
        if (--state->depth == 0) {
            state->Compact();
        }
    }

private:
    struct Entry {
        std::uint64_t id = 0;
        Callback callback;
        bool removed = false;
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int depth = 0;  // raises running

        void Remove(std::uint64_t id) {
            for (auto& entry : entries) {
                if (entry->id == id) {
                    entry->removed = true;
                }
            }
            if (depth == 0) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(entries, [](const std::shared_ptr<Entry>& entry) { return entry->removed; });
        }
    };

    std::shared_ptr<State> m_state;
};

template <class... Args>
class Event : public EventSource<Args...> {
public:
    void Raise(Args... args) { this->RaiseAll(args...); }
};

}  // namespace Zarvo::Core
