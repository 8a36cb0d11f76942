#pragma once
// Signals: typed messages from any sender to any subscriber. One bus per container that
// installs it (children use their parent's). Main thread only.
//
//   DI::SignalBusInstaller::Install(container);          // in an installer, before declaring
//   container.DeclareSignal<LevelStarted>();
//   m_sub = bus->Subscribe<LevelStarted>([this](const LevelStarted& e) { OnLevel(e.index); });
//   bus->Fire(LevelStarted{3});                           // or Fire<LevelStarted>()
//
// Delivery is synchronous, in subscription order, to the subscribers present when Fire
// began: a subscriber may unsubscribe itself or any other during delivery (a removed one is
// skipped, the rest still hear it), and one subscribed during delivery first hears the next
// signal. Firing or subscribing to an undeclared signal is logged as an error naming the
// signal; Fire then returns false and Subscribe an empty subscription.

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/di/TypeName.h"
#include "platform/rx/CallbackList.h"
#include "platform/rx/CompositeDisposable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace DI {

namespace Detail {

// One callback list per declared signal; a handler takes the signal as a pointer to it.
struct SignalState {
    using Channel = Rx::CallbackList<std::function<void(const void*)>>;

    std::unordered_map<std::type_index, Channel> channels;

    bool Remove(std::type_index type, std::uint64_t id);
};

}  // namespace Detail

// Names one subscription: the signal type and a number unique among that signal's subscriptions.
struct SignalToken {
    std::type_index type = typeid(void);
    std::uint64_t id = 0;
};

// Holds a subscription: unsubscribes when disposed or destroyed. Move-only; may outlive the bus.
class [[nodiscard]] SignalSubscription {
public:
    SignalSubscription() = default;
    SignalSubscription(SignalSubscription&& other) noexcept;
    SignalSubscription& operator=(SignalSubscription&& other) noexcept;
    SignalSubscription(const SignalSubscription&) = delete;
    SignalSubscription& operator=(const SignalSubscription&) = delete;
    ~SignalSubscription() { Dispose(); }

    void Dispose();
    bool IsActive() const { return m_token.id != 0 && !m_state.expired(); }
    SignalToken Token() const { return m_token; }
    // Hands the subscription to `composite`, which disposes it with the rest.
    void AddTo(Rx::CompositeDisposable& composite) &&;

private:
    friend class SignalBus;
    SignalSubscription(std::weak_ptr<Detail::SignalState> state, SignalToken token)
        : m_state(std::move(state)), m_token(token) {}

    std::weak_ptr<Detail::SignalState> m_state;
    SignalToken m_token;
};

class SignalBus {
public:
    SignalBus() : m_state(std::make_shared<Detail::SignalState>()) {}
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    template <class T>
    void DeclareSignal() {
        m_state->channels.try_emplace(typeid(T));
    }
    template <class T>
    bool IsDeclared() const {
        return m_state->channels.count(typeid(T)) != 0;
    }

    // `handler` takes (const T&) or nothing.
    template <class T, class F>
    SignalSubscription Subscribe(F handler);
    // Ends the subscription named by `token` (from SignalSubscription::Token); false when it
    // is not a live subscription to T.
    template <class T>
    bool Unsubscribe(SignalToken token);

    template <class T>
    bool Fire(const T& signal);
    template <class T>
    bool Fire() {
        return Fire<T>(T{});
    }

    // Live subscribers of T (tests, debugging).
    template <class T>
    std::size_t SubscriberCount() const;

private:
    std::shared_ptr<Detail::SignalState> m_state;
};

// Binds the container's SignalBus (one, made on first use).
class SignalBusInstaller {
public:
    static void Install(Container& container);
};

template <class T, class F>
SignalSubscription SignalBus::Subscribe(F handler) {
    auto it = m_state->channels.find(typeid(T));
    if (it == m_state->channels.end()) {
        Engine::Debug::LogError("Subscribed to the undeclared signal '{}'; declare it with DeclareSignal in an installer",
                                TypeName<T>());
        return {};
    }
    std::function<void(const void*)> call;
    if constexpr (std::is_invocable_v<F&, const T&>) {
        call = [handler = std::move(handler)](const void* signal) mutable { handler(*static_cast<const T*>(signal)); };
    } else {
        static_assert(std::is_invocable_v<F&>, "a signal handler takes (const T&) or nothing");
        call = [handler = std::move(handler)](const void*) mutable { handler(); };
    }
    return SignalSubscription(m_state, SignalToken{typeid(T), it->second.Insert(std::move(call))});
}

template <class T>
bool SignalBus::Unsubscribe(SignalToken token) {
    if (token.type != std::type_index(typeid(T))) {
        Engine::Debug::LogError("Unsubscribe<{}> was given a subscription to '{}'", TypeName<T>(), TypeName(token.type));
        return false;
    }
    return m_state->Remove(token.type, token.id);
}

template <class T>
bool SignalBus::Fire(const T& signal) {
    auto it = m_state->channels.find(typeid(T));
    if (it == m_state->channels.end()) {
        Engine::Debug::LogError("Fired the undeclared signal '{}'; declare it with DeclareSignal in an installer",
                                TypeName<T>());
        return false;
    }
    // Shares the bus state's ownership for the delivery: a subscriber may destroy the bus.
    Detail::SignalState::Channel::Raise({m_state, &it->second}, [&signal](const auto& handler) { handler(&signal); });
    return true;
}

template <class T>
std::size_t SignalBus::SubscriberCount() const {
    auto it = m_state->channels.find(typeid(T));
    return it == m_state->channels.end() ? 0 : it->second.Count();
}

template <class T>
void Container::DeclareSignal() {
    if (auto bus = TryResolve<SignalBus>()) {
        bus->DeclareSignal<T>();
        return;
    }
    Engine::Debug::LogError("Cannot declare the signal '{}': no SignalBus is bound; call DI::SignalBusInstaller::Install first",
                            TypeName<T>());
}

}  // namespace DI
