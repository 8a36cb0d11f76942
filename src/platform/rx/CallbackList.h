#pragma once
// The one dispatch list under subjects, events and signals. Main thread only.
//
//   Rx::CallbackList<std::function<void(int)>> list;
//   Rx::Subscription s = list.Add([](int v) { ... });      // removed when s ends
//   list.Raise([&](const auto& callback) { callback(3); });
//
// A raise hands the callbacks present when it began to the caller's `call`, synchronously,
// in the order they were added. A callback may remove itself or any other during a raise
// (a removed one is skipped, the rest are still called), may add one (first called by the
// next raise) and may raise again. A subscription may outlive the list, and a callback may
// destroy the list's owner while it is raised: the raise holds the list's state. Nothing is
// freed while a raise runs, and removed callbacks are freed only once the list is whole
// again, because freeing one may end another subscription to the same list.

#include "platform/rx/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Rx {

template <class Callback>
class CallbackList {
public:
    CallbackList() : m_state(std::make_shared<State>()) {}
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // Adds `callback` last and returns its number, which Remove takes (never 0).
    std::uint64_t Insert(Callback callback) {
        const std::uint64_t id = m_state->nextId++;
        m_state->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback)}));
        ++m_state->live;
        return id;
    }

    // Insert, with a subscription that removes the callback when disposed or destroyed.
    Subscription Add(Callback callback) { return Unsubscriber(Insert(std::move(callback))); }

    // Add, then hands the new callback alone to `first` (a current value, say), held as in a raise.
    template <class Call>
    Subscription Add(Callback callback, Call&& first) {
        std::shared_ptr<State> state = m_state;
        Subscription subscription = Add(std::move(callback));
        ++state->depth;
        first(std::as_const(state->entries.back()->callback));
        state->Leave();
        return subscription;
    }

    // Removes the callback numbered `id`; false when none such is in the list.
    bool Remove(std::uint64_t id) {
        std::shared_ptr<State> state = m_state;  // freeing the callback may destroy the owner
        return state->Remove(id);
    }

    template <class Call>
    void Raise(Call&& call) {
        Walk<false>(m_state, call);
    }

    // Removes the callbacks present, one by one in order, handing each to `call` as it leaves
    // (a subject's completion): one removed meanwhile is skipped.
    template <class Call>
    void Drain(Call&& call) {
        Walk<true>(m_state, call);
    }

    std::size_t Count() const { return m_state->live; }

private:
    struct Entry {
        std::uint64_t id;
        Callback callback;
        bool removed = false;
    };

    // Entries sit behind pointers so a callback keeps its place while others are added, and
    // in ascending numbers, since they are appended and compaction keeps their order.
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        std::size_t live = 0;
        int depth = 0;       // raises running
        bool dirty = false;  // entries were removed since the last compaction

        bool Remove(std::uint64_t id) {
            auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                       [](const std::unique_ptr<Entry>& e, std::uint64_t n) { return e->id < n; });
            if (it == entries.end() || (*it)->id != id || (*it)->removed) return false;
            MarkRemoved(**it);
            if (depth == 0) Compact();
            return true;
        }

        void MarkRemoved(Entry& entry) {
            entry.removed = true;
            --live;
            dirty = true;
        }

        void Leave() {
            if (--depth == 0 && dirty) Compact();
        }

        void Compact() {
            dirty = false;
            std::vector<std::unique_ptr<Entry>> removed;  // freed after the list is whole
            auto kept = entries.begin();
            for (auto& entry : entries) {
                if (entry->removed) {
                    removed.push_back(std::move(entry));
                } else {
                    *kept++ = std::move(entry);
                }
            }
            entries.erase(kept, entries.end());
        }
    };

    // Takes the state by value: a callback may destroy the list.
    template <bool remove, class Call>
    static void Walk(std::shared_ptr<State> state, Call& call) {
        const std::size_t count = state->entries.size();
        ++state->depth;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *state->entries[i];
            if (entry.removed) continue;
            if constexpr (remove) state->MarkRemoved(entry);
            call(std::as_const(entry.callback));
        }
        state->Leave();
    }

    Subscription Unsubscriber(std::uint64_t id) const {
        return Subscription([weak = std::weak_ptr<State>(m_state), id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    std::shared_ptr<State> m_state;
};

}  // namespace Rx
