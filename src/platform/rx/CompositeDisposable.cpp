/*
 * Ends the held subscriptions in the order they were added, whether through Clear, Dispose or move
 * assignment.
 */
#include "platform/rx/CompositeDisposable.h"

namespace Rx {

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        m_items = std::move(other.m_items);
        // Overwrites the true that Dispose just set, so the target is usable again if the source
        // was.
        m_disposed = other.m_disposed;
        other.m_items.clear();
    }
    return *this;
}

void CompositeDisposable::Add(Subscription item) {
    if (m_disposed) {
        item.Dispose();
        return;
    }
    m_items.push_back(std::move(item));
}

void CompositeDisposable::Dispose() {
    // Set before Clear, so an item added by a dispose action ends at once.
    m_disposed = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Swapped out first: an item's dispose action may add to this composite.
    std::vector<Subscription> items;
    items.swap(m_items);
    for (auto& item : items) item.Dispose();
}

}  // namespace Rx
