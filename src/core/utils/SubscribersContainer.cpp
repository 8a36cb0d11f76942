#include "core/utils/SubscribersContainer.h"

#include <algorithm>

namespace Zarvo::Core::Utils {

void SubscribersContainer::FreeSubscribers(SubscriptionKey key) {
    auto it = m_subscribeMap.find(key);
    if (it == m_subscribeMap.end()) return;
    // Taken out first: ending a subscription may run code that subscribes again.
    std::vector<Rx::Subscription> ending = std::move(it->second);
    it->second.clear();
    for (Rx::Subscription& subscription : ending) subscription.Dispose();
}

bool SubscribersContainer::IsEmpty() const {
    return std::all_of(m_subscribeMap.begin(), m_subscribeMap.end(),
                       [](const auto& entry) { return entry.second.empty(); });
}

}  // namespace Zarvo::Core::Utils
