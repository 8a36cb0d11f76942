#pragma once
// A stream the owner pushes values into. Main thread only.
//
// Delivery is synchronous, in subscription order, and walks the subscribers present when
// OnNext began: a subscriber may dispose itself or any other during delivery (a disposed
// one is skipped, the rest still hear the value), and one subscribed during delivery first
// hears the next value. After OnCompleted the subject delivers nothing more; a later
// subscriber hears the completion at once. Subscriptions may outlive the subject.

#include "platform/rx/CallbackList.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace Rx {

template <class T>
class Subject {
public:
    Subject() : m_state(std::make_shared<State>()) {}
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(T value) { State::Deliver(m_state, value); }
    void OnCompleted() { State::Complete(m_state); }

    Subscription Subscribe(Observer<T> observer) const { return State::Add(m_state, std::move(observer), nullptr); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }
    // Subscribes, then calls the new observer alone with `first` (a reactive property's
    // current value), so a value it sets from that call reaches it too.
    Subscription SubscribeWithFirst(Observer<T> observer, const T& first) const {
        return State::Add(m_state, std::move(observer), &first);
    }
    // Subscribing through the observable after the subject is gone subscribes to nothing.
    Observable<T> AsObservable() const {
        return Observable<T>::Create([weak = std::weak_ptr<State>(m_state)](Observer<T> observer) {
            return State::Add(weak.lock(), std::move(observer), nullptr);
        });
    }

    std::size_t ObserverCount() const { return m_state ? m_state->observers.Count() : 0; }
    bool IsCompleted() const { return m_state && m_state->completed; }

private:
    using List = CallbackList<Observer<T>>;

    // Shared with the observables (weakly) so they subscribe to nothing once the subject is gone.
    struct State {
        List observers;
        bool completed = false;

        static Subscription Add(const std::shared_ptr<State>& state, Observer<T> observer, const T* first) {
            if (!state) return Subscription();
            if (state->completed) {
                observer.Completed();
                return Subscription();
            }
            if (first == nullptr) return List::Add(Observers(state), std::move(observer));
            return List::Add(Observers(state), std::move(observer), [first](const Observer<T>& o) { o.Next(*first); });
        }

        static void Deliver(const std::shared_ptr<State>& state, const T& value) {
            if (!state || state->completed) return;
            List::Raise(Observers(state), [&value](const Observer<T>& o) { o.Next(value); });
        }

        static void Complete(const std::shared_ptr<State>& state) {
            if (!state || state->completed) return;
            state->completed = true;
            List::Drain(Observers(state), [](const Observer<T>& o) { o.Completed(); });
        }

        // Shares the state's ownership: a subscriber may destroy the subject while it hears it.
        static typename List::Pointer Observers(const std::shared_ptr<State>& state) {
            return {state, &state->observers};
        }
    };

    std::shared_ptr<State> m_state;
};

}  // namespace Rx
