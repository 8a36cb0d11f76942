#pragma once
// Subscriptions filed by key and ended per key. Modules and panels keep one each and file
// what they subscribe under their current stage, so a hide ends exactly what the show began.
// Main thread only.
//
//   m_subscribers.Subscribe(user.Coins(), [this](int coins) { Show(coins); }, SubscriptionStage::Show);
//   m_subscribers.FreeSubscribers(SubscriptionStage::Show);   // ends them, in subscription order

#include "core/enums/SubscriptionStage.h"
#include "platform/rx/Subscription.h"

#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace Zarvo::Core::Utils {

// A stage, or any object by its address; without one the key is the container itself.
using SubscriptionKey = std::variant<Enums::SubscriptionStage, const void*>;

class SubscribersContainer {
public:
    // Subscribes `callback` to `observable` (anything with Subscribe(callback) returning a
    // subscription; a reactive value calls it at once) and files the subscription under `key`.
    template <class TObservable, class TCallback>
    void Subscribe(const TObservable& observable, TCallback callback) {
        Subscribe(observable, std::move(callback), this);
    }
    template <class TObservable, class TCallback>
    void Subscribe(const TObservable& observable, TCallback callback, SubscriptionKey key) {
        m_subscribeMap.try_emplace(key);
        Rx::Subscription subscription = observable.Subscribe(std::move(callback));
        m_subscribeMap[key].push_back(std::move(subscription));
    }

    // Ends every subscription filed under the key, in the order they were made; the key stays
    // known with none. A key never used is left alone.
    void FreeSubscribers() { FreeSubscribers(this); }
    void FreeSubscribers(SubscriptionKey key);

    bool IsEmpty() const;

private:
    std::map<SubscriptionKey, std::vector<Rx::Subscription>> m_subscribeMap;
};

}  // namespace Zarvo::Core::Utils
