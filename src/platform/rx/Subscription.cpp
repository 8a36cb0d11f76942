#include "platform/rx/Subscription.h"

#include "platform/rx/CompositeDisposable.h"

namespace Rx {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        m_dispose = std::move(other.m_dispose);
        other.m_dispose = nullptr;
    }
    return *this;
}

void Subscription::Dispose() {
    if (!m_dispose) return;
    // Taken out first, so a dispose action that reaches this subscription again finds it empty.
    auto dispose = std::move(m_dispose);
    m_dispose = nullptr;
    dispose();
}

void Subscription::AddTo(CompositeDisposable& composite) && { composite.Add(std::move(*this)); }

}  // namespace Rx
