/*
 * Ends signal subscriptions and moves them between owners. A subscription is a weak pointer to the
 * bus state plus a token whose id 0 means empty, so disposing it twice, or after the state is
 * gone, does nothing.
 */
#include "platform/di/SignalBus.h"

namespace DI {

bool Detail::SignalState::Remove(std::type_index type, std::uint64_t id) {
    auto it = channels.find(type);
    return it != channels.end() && it->second.Remove(id);
}

SignalSubscription::SignalSubscription(SignalSubscription&& other) noexcept
    : m_state(std::move(other.m_state)), m_token(other.m_token) {
    // Moving leaves the plain token intact in the source, so it is cleared by hand.
    other.m_token = {};
}

SignalSubscription& SignalSubscription::operator=(SignalSubscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        m_state = std::move(other.m_state);
        m_token = other.m_token;
        other.m_token = {};
    }
    return *this;
}

void SignalSubscription::Dispose() {
    // Cleared first, so a handler freed by the removal that reaches this subscription finds it empty.
    auto state = m_state.lock();
    const SignalToken token = m_token;
    m_state.reset();
    m_token = {};
    if (state && token.id != 0) state->Remove(token.type, token.id);
}

void SignalSubscription::AddTo(Rx::CompositeDisposable& composite) && {
    // The weak pointer keeps the composite from extending the life of the bus state.
    composite.Add(Rx::Subscription([state = std::move(m_state), token = m_token] {
        if (auto s = state.lock()) s->Remove(token.type, token.id);
    }));
    m_state.reset();
    m_token = {};
}

void SignalBusInstaller::Install(Container& container) { container.Bind<SignalBus>().AsSingle(); }

}  // namespace DI
