#pragma once
// What modules and panels share: a current subscription stage and the subscriptions filed
// under it, so that what a show began ends with the next hide. Main thread only.

#include "core/enums/SubscriptionStage.h"
#include "core/utils/SubscribersContainer.h"

#include <utility>

namespace Zarvo::Core::Utils {

class StagedSubscriptions {
public:
    Enums::SubscriptionStage CurrentSubscriptionStage() const { return m_stage; }
    void SetCurrentSubscriptionStage(Enums::SubscriptionStage stage) { m_stage = stage; }
    Utils::SubscribersContainer& SubscribersContainer() { return m_subscribers; }

    // Files the subscription under the current stage (or `key`).
    template <class TObservable, class TCallback>
    void Subscribe(const TObservable& observable, TCallback callback) {
        m_subscribers.Subscribe(observable, std::move(callback), m_stage);
    }
    template <class TObservable, class TCallback>
    void Subscribe(const TObservable& observable, TCallback callback, SubscriptionKey key) {
        m_subscribers.Subscribe(observable, std::move(callback), key);
    }
    void FreeSubscribers() { m_subscribers.FreeSubscribers(m_stage); }
    void FreeSubscribers(SubscriptionKey key) { m_subscribers.FreeSubscribers(key); }

protected:
    Enums::SubscriptionStage m_stage = Enums::SubscriptionStage::None;
    Utils::SubscribersContainer m_subscribers;
};

}  // namespace Zarvo::Core::Utils
