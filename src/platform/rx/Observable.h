#pragma once
// A stream of values a caller subscribes to, and the few operators the framework uses.
// Main thread only; everything is synchronous: an operator passes a value on inside the
// call that delivered it.
//
//   property.AsObservable().Skip(1).Where(IsPositive).Subscribe(OnChanged).AddTo(m_disposables);
//
// An Observable is a copyable description; each Subscribe starts its own run, and the
// returned subscription ends that run (operators that complete early end it themselves).

#include "platform/rx/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Rx {

// The value of streams that only say "now" (timers, next frame).
struct Unit {};

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;  // optional

    void Next(const T& value) const {
        if (onNext) onNext(value);
    }
    void Completed() const {
        if (onCompleted) onCompleted();
    }
};

template <class T>
class Observable {
public:
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    // `subscribe` starts one run for the observer and returns what ends it.
    static Observable Create(SubscribeFunction subscribe) { return Observable(std::move(subscribe)); }
    // Delivers `value` to each subscriber inside Subscribe, then completes.
    static Observable Return(T value) {
        return Create([value = std::move(value)](Observer<T> observer) {
            observer.Next(value);
            observer.Completed();
            return Subscription();
        });
    }

    Subscription Subscribe(Observer<T> observer) const {
        return m_subscribe ? m_subscribe(std::move(observer)) : Subscription();
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    // Drops the first `count` values.
    Observable Skip(std::size_t count) const {
        Observable source = *this;
        return Create([source, count](Observer<T> observer) {
            return source.Subscribe(Observer<T>{
                [next = std::move(observer.onNext), left = count](const T& value) mutable {
                    if (left > 0) {
                        --left;
                    } else if (next) {
                        next(value);
                    }
                },
                std::move(observer.onCompleted)});
        });
    }

    Observable Where(std::function<bool(const T&)> predicate) const {
        Observable source = *this;
        return Create([source, predicate = std::move(predicate)](Observer<T> observer) {
            return source.Subscribe(Observer<T>{[predicate, next = std::move(observer.onNext)](const T& value) {
                                                    if (predicate(value) && next) next(value);
                                                },
                                                std::move(observer.onCompleted)});
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<U> Select(F map) const {
        Observable source = *this;
        return Observable<U>::Create([source, map = std::move(map)](Observer<U> observer) {
            return source.Subscribe(Observer<T>{[map, next = std::move(observer.onNext)](const T& value) {
                                                    if (next) next(map(value));
                                                },
                                                std::move(observer.onCompleted)});
        });
    }

    // Passes on the first `count` values, then completes and unsubscribes from the source.
    Observable Take(std::size_t count) const;
    Observable First() const { return Take(1); }

private:
    explicit Observable(SubscribeFunction subscribe) : m_subscribe(std::move(subscribe)) {}

    SubscribeFunction m_subscribe;
};

template <class T>
Observable<T> Observable<T>::Take(std::size_t count) const {
    struct Run {
        Observer<T> observer;
        std::size_t left;
        bool done = false;      // no more values pass
        bool disposed = false;  // the subscriber let go: no more calls at all
        Subscription upstream;
    };
    Observable source = *this;
    return Create([source, count](Observer<T> observer) {
        auto run = std::make_shared<Run>(Run{std::move(observer), count});
        if (count == 0) {
            run->observer.Completed();
            return Subscription();
        }
        // The source may deliver inside Subscribe (a reactive property does), before
        // `upstream` is set; the weak reference keeps the source from owning the run.
        std::weak_ptr<Run> weak = run;
        Subscription upstream = source.Subscribe(
            [weak](const T& value) {
                auto r = weak.lock();
                if (!r || r->done) return;
                const bool last = --r->left == 0;
                if (last) r->done = true;
                r->observer.Next(value);
                if (last) {
                    if (!r->disposed) r->observer.Completed();
                    r->upstream.Dispose();
                }
            },
            [weak] {
                auto r = weak.lock();
                if (!r || r->done) return;
                r->done = true;
                r->observer.Completed();
            });
        if (run->done) {
            upstream.Dispose();
        } else {
            run->upstream = std::move(upstream);
        }
        return Subscription([run] {
            run->done = true;
            run->disposed = true;
            run->upstream.Dispose();
        });
    });
}

}  // namespace Rx
