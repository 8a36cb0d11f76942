#pragma once
// A stream the owner pushes values into. Main thread only.
//
// Delivery is synchronous, in subscription order, and walks the subscribers present when
// OnNext began: a subscriber may dispose itself or any other during delivery (a disposed
// one is skipped, the rest still hear the value), and one subscribed during delivery first
// hears the next value. After OnCompleted the subject delivers nothing more; a later
// subscriber hears the completion at once. Subscriptions may outlive the subject.

#include "platform/rx/Observable.h"
#include "platform/rx/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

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

    std::size_t ObserverCount() const {
        if (!m_state) return 0;
        return static_cast<std::size_t>(std::count_if(m_state->entries.begin(), m_state->entries.end(),
                                                      [](const auto& e) { return !e->removed; }));
    }
    bool IsCompleted() const { return m_state && m_state->completed; }

private:
    struct Entry {
        std::uint64_t id;
        Observer<T> observer;
        bool removed = false;
    };

    // Shared with the subscriptions (weakly) so they can leave after the subject is gone.
    // Entries sit behind pointers so a callback keeps its place while others subscribe,
    // and are only erased when no delivery is running.
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int depth = 0;       // deliveries running
        bool dirty = false;  // entries were removed since the last compaction
        bool completed = false;

        static Subscription Add(std::shared_ptr<State> state, Observer<T> observer, const T* first) {
            if (!state) return Subscription();
            if (state->completed) {
                observer.Completed();
                return Subscription();
            }
            const std::uint64_t id = state->nextId++;
            state->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(observer)}));
            Subscription subscription([weak = std::weak_ptr<State>(state), id] {
                if (auto s = weak.lock()) s->Remove(id);
            });
            if (first != nullptr) {
                Entry& entry = *state->entries.back();
                ++state->depth;  // the call may complete the subject; the entry must stay
                entry.observer.Next(*first);
                state->Leave();
            }
            return subscription;
        }

        // Takes a shared reference: a subscriber may destroy the subject that is delivering.
        static void Deliver(std::shared_ptr<State> state, const T& value) {
            if (!state || state->completed) return;
            const std::size_t count = state->entries.size();
            ++state->depth;
            for (std::size_t i = 0; i < count; ++i) {
                Entry& e = *state->entries[i];
                if (!e.removed) e.observer.Next(value);
            }
            state->Leave();
        }

        static void Complete(std::shared_ptr<State> state) {
            if (!state || state->completed) return;
            state->completed = true;
            state->dirty = true;
            const std::size_t count = state->entries.size();
            ++state->depth;
            for (std::size_t i = 0; i < count; ++i) {
                Entry& e = *state->entries[i];
                if (e.removed) continue;
                e.removed = true;
                e.observer.Completed();
            }
            state->Leave();
        }

        void Remove(std::uint64_t id) {
            for (auto& e : entries) {
                if (e->id == id) e->removed = true;
            }
            dirty = true;
            if (depth == 0) Compact();
        }

        void Leave() {
            if (--depth == 0 && dirty) Compact();
        }

        // Removed entries are freed only after the list is whole again: freeing a callback
        // may end another subscription to this subject.
        void Compact() {
            dirty = false;
            std::vector<std::unique_ptr<Entry>> removed;
            auto kept = std::stable_partition(entries.begin(), entries.end(),
                                              [](const std::unique_ptr<Entry>& e) { return !e->removed; });
            std::move(kept, entries.end(), std::back_inserter(removed));
            entries.erase(kept, entries.end());
        }
    };

    std::shared_ptr<State> m_state;
};

}  // namespace Rx
