#pragma once
// The multicast callback list of the service interfaces and other owners of events ("add / remove" of a callback).
// Interfaces hand out the EventSource (subscribe only); the owner keeps the Event and raises.
// Add returns a move-only subscription: disposing or destroying it removes the callback, and
// it may outlive the event. Raise calls the callbacks synchronously, in subscription order;
// with none it does nothing. A callback may remove itself or any other during a raise (a
// removed one is skipped, the rest are still called); one added during a raise is first
// called by the next raise. Main thread only.

#include "platform/rx/CallbackList.h"
#include "platform/rx/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace Rx {

// The subscribing side, which interfaces hand out; raising stays with the owner's Event.
template <class... Args>
class EventSource {
public:
    using Callback = std::function<void(Args...)>;

    EventSource() : m_callbacks(std::make_shared<List>()) {}
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    std::size_t Count() const { return m_callbacks->Count(); }

    // An empty callback subscribes nothing.
    [[nodiscard]] Subscription Add(Callback callback) {
        if (!callback) {
            return Subscription();
        }
        return List::Add(m_callbacks, std::move(callback));
    }

protected:
    void RaiseAll(Args... args) {
        List::Raise(m_callbacks, [&](const Callback& callback) { callback(args...); });
    }

private:
    using List = CallbackList<Callback>;

    std::shared_ptr<List> m_callbacks;
};

template <class... Args>
class Event : public EventSource<Args...> {
public:
    void Raise(Args... args) { this->RaiseAll(args...); }
};

}  // namespace Rx
