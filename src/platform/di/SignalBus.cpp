#include "platform/di/SignalBus.h"

#include <algorithm>
#include <iterator>

namespace DI {

bool Detail::SignalState::Remove(std::type_index type, std::uint64_t id) {
    auto it = channels.find(type);
    if (it == channels.end()) return false;
    Channel& channel = it->second;
    auto entry = std::find_if(channel.entries.begin(), channel.entries.end(),
                              [id](const std::unique_ptr<Entry>& e) { return e->id == id && !e->removed; });
    if (entry == channel.entries.end()) return false;
    (*entry)->removed = true;
    channel.dirty = true;
    if (channel.depth == 0) Compact(channel);
    return true;
}

// Removed entries are freed only after the list is whole again: freeing a handler may end
// another subscription to the same signal.
void Detail::SignalState::Compact(Channel& channel) {
    channel.dirty = false;
    std::vector<std::unique_ptr<Entry>> removed;
    auto kept = std::stable_partition(channel.entries.begin(), channel.entries.end(),
                                      [](const std::unique_ptr<Entry>& e) { return !e->removed; });
    std::move(kept, channel.entries.end(), std::back_inserter(removed));
    channel.entries.erase(kept, channel.entries.end());
}

SignalSubscription::SignalSubscription(SignalSubscription&& other) noexcept
    : m_state(std::move(other.m_state)), m_token(other.m_token) {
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
    composite.Add(Rx::Subscription([state = std::move(m_state), token = m_token] {
        if (auto s = state.lock()) s->Remove(token.type, token.id);
    }));
    m_state.reset();
    m_token = {};
}

void SignalBusInstaller::Install(Container& container) { container.Bind<SignalBus>().AsSingle(); }

}  // namespace DI
