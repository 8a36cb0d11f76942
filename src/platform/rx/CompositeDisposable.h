#pragma once
// A bag of subscriptions disposed together, typically one per owner (a presenter, a view).
// Main thread only. Move-only.

#include "platform/rx/Subscription.h"

#include <cstddef>
#include <vector>

namespace Rx {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(CompositeDisposable&&) noexcept = default;
    CompositeDisposable& operator=(CompositeDisposable&& other) noexcept;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override { Dispose(); }

    // Keeps `item` until Dispose or Clear; once the composite is disposed, disposes it at once.
    void Add(Subscription item);
    // Disposes every item; the composite stays disposed, so later items end as they arrive.
    void Dispose() override;
    // Disposes every item but stays usable.
    void Clear();

    std::size_t Count() const { return m_items.size(); }
    bool IsDisposed() const { return m_disposed; }

private:
    std::vector<Subscription> m_items;
    bool m_disposed = false;
};

}  // namespace Rx
