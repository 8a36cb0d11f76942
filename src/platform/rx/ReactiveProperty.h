#pragma once
// A value that tells its subscribers when it changes. Main thread only.
//
// Subscribe calls the new subscriber at once with the current value, then on each change;
// setting a value equal to the current one (operator==) notifies nobody, unless forced.
// Delivery follows Subject: synchronous, in subscription order, safe to dispose during it.
// Models keep a ReactiveProperty and hand out IReadOnlyReactiveProperty. As a registered
// field of a stored record it is written as {"Value": v, "HasValue": true}.

#include "platform/reflect/ValueType.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Rx {

template <class T>
class IReadOnlyReactiveProperty {
public:
    virtual ~IReadOnlyReactiveProperty() = default;

    virtual const T& Value() const = 0;
    virtual Subscription Subscribe(std::function<void(const T&)> onNext,
                                   std::function<void()> onCompleted = {}) const = 0;
    // The current value first, then changes; AsObservable().Skip(1) sees changes only.
    virtual Observable<T> AsObservable() const = 0;
};

template <class T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : m_state(std::make_shared<State>()) {}
    explicit ReactiveProperty(T value) : m_state(std::make_shared<State>(State{std::move(value), {}})) {}
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return m_state->value; }

    void SetValue(T value) {
        if (m_state->value == value) return;
        SetValueAndForceNotify(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        m_state->value = std::move(value);
        m_state->changed.OnNext(m_state->value);  // a copy: a subscriber may set the value again
    }

    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const override {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }
    Subscription Subscribe(Observer<T> observer) const { return State::Add(m_state, std::move(observer)); }

    // Subscribing through the observable after the property is gone subscribes to nothing.
    Observable<T> AsObservable() const override {
        return Observable<T>::Create([weak = std::weak_ptr<State>(m_state)](Observer<T> observer) {
            auto state = weak.lock();
            return state ? State::Add(state, std::move(observer)) : Subscription();
        });
    }

    std::size_t ObserverCount() const { return m_state->changed.ObserverCount(); }

private:
    struct State {
        T value{};
        Subject<T> changed;

        static Subscription Add(const std::shared_ptr<State>& state, Observer<T> observer) {
            T current = state->value;  // the subscriber may change the value while it hears it
            return state->changed.SubscribeWithFirst(std::move(observer), current);
        }
    };

    std::shared_ptr<State> m_state;
};

using IntReactiveProperty = ReactiveProperty<int>;
using BoolReactiveProperty = ReactiveProperty<bool>;
using FloatReactiveProperty = ReactiveProperty<float>;
using DoubleReactiveProperty = ReactiveProperty<double>;
using StringReactiveProperty = ReactiveProperty<std::string>;

}  // namespace Rx

// Stored records keep reactive values as {"Value": v, "HasValue": true}; reading sets the
// value through SetValue, so subscribers hear a changed one.
template <class T>
struct Reflect::Wrapper<Rx::ReactiveProperty<T>> : std::true_type {
    using Value = T;
    static const T& Get(const Rx::ReactiveProperty<T>& property) { return property.Value(); }
    static void Set(Rx::ReactiveProperty<T>& property, T value) { property.SetValue(std::move(value)); }
};
