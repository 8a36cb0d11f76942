#pragma once
// The one dispatch list under subjects, events and signals. Main thread only.
//
//   using List = Rx::CallbackList<std::function<void(int)>>;
//   auto list = std::make_shared<List>();
//   Rx::Subscription s = List::Add(list, [](int v) { ... });   // removed when s ends
//   List::Raise(list, [](const auto& callback) { callback(3); });
//
// A raise hands the callbacks present when it began to the caller's `call`, synchronously,
// in the order they were added. A callback may remove itself or any other during a raise
// (a removed one is skipped, the rest are still called), may add one (first called by the
// next raise) and may raise again. Nothing is freed while a raise runs, and removed
// callbacks are freed only once the list is whole again, because freeing one may end
// another subscription to the same list.
//
// A list lives in shared ownership: alone (std::make_shared) or inside its owner's shared
// state, passed as an aliasing pointer (std::shared_ptr<List>(state, &state->list)), which
// costs no allocation or indirection of its own. The calls that run callbacks take that
// pointer and hold it meanwhile, since a callback may destroy the owner; subscriptions keep
// it weakly, so they may outlive the list.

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
    using Pointer = std::shared_ptr<CallbackList>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // Adds `callback` last and returns its number, which Remove takes (never 0).
    std::uint64_t Insert(Callback callback) {
        const std::uint64_t id = m_nextId++;
        m_entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback)}));
        ++m_live;
        return id;
    }

    // Removes the callback numbered `id`; false when none such is in the list. Freeing the
    // callback may destroy the list: nothing touches it after.
    bool Remove(std::uint64_t id) {
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                   [](const std::unique_ptr<Entry>& e, std::uint64_t n) { return e->id < n; });
        if (it == m_entries.end() || (*it)->id != id || (*it)->removed) return false;
        MarkRemoved(**it);
        if (m_depth == 0) Compact();
        return true;
    }

    std::size_t Count() const { return m_live; }

    // Insert, with a subscription that removes the callback when disposed or destroyed.
    static Subscription Add(const Pointer& list, Callback callback) {
        const std::uint64_t id = list->Insert(std::move(callback));
        return Subscription([weak = std::weak_ptr<CallbackList>(list), id] {
            if (auto held = weak.lock()) held->Remove(id);
        });
    }

    // Add, then hands the new callback alone to `first` (a current value, say), as a raise does.
    template <class Call>
    static Subscription Add(Pointer list, Callback callback, Call&& first) {
        Subscription subscription = Add(list, std::move(callback));
        ++list->m_depth;
        first(std::as_const(list->m_entries.back()->callback));
        list->Leave();
        return subscription;
    }

    template <class Call>
    static void Raise(Pointer list, Call&& call) {
        Walk<false>(*list, call);
    }

    // Removes the callbacks present, one by one in order, handing each to `call` as it leaves
    // (a subject's completion): one removed meanwhile is skipped.
    template <class Call>
    static void Drain(Pointer list, Call&& call) {
        Walk<true>(*list, call);
    }

private:
    struct Entry {
        std::uint64_t id;
        Callback callback;
        bool removed = false;
    };

    // The caller holds the list.
    template <bool remove, class Call>
    static void Walk(CallbackList& list, Call& call) {
        const std::size_t count = list.m_entries.size();
        ++list.m_depth;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *list.m_entries[i];
            if (entry.removed) continue;
            if constexpr (remove) list.MarkRemoved(entry);
            call(std::as_const(entry.callback));
        }
        list.Leave();
    }

    void MarkRemoved(Entry& entry) {
        entry.removed = true;
        --m_live;
        m_dirty = true;
    }

    void Leave() {
        if (--m_depth == 0 && m_dirty) Compact();
    }

    void Compact() {
        m_dirty = false;
        std::vector<std::unique_ptr<Entry>> removed;  // freed after the list is whole
        auto kept = m_entries.begin();
        for (auto& entry : m_entries) {
            if (entry->removed) {
                removed.push_back(std::move(entry));
            } else {
                *kept++ = std::move(entry);
            }
        }
        m_entries.erase(kept, m_entries.end());
    }

    // Behind pointers so a callback keeps its place while others are added; in ascending
    // numbers, since they are appended and compaction keeps their order.
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::uint64_t m_nextId = 1;
    std::size_t m_live = 0;
    int m_depth = 0;       // raises running
    bool m_dirty = false;  // entries were removed since the last compaction
};

}  // namespace Rx
