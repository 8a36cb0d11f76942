#pragma once
// Disposables: what a subscriber holds to stay subscribed. Main thread only.
//
//   Rx::Subscription s = subject.Subscribe(fn);   // unsubscribes when s is disposed or destroyed
//   subject.Subscribe(fn).AddTo(m_disposables);   // or let a composite hold it
//
// Anything that must end something later can be kept as std::unique_ptr<IDisposable> or,
// cheaper, as a Subscription value (std::vector<Rx::Subscription> per key, for instance).

#include <functional>

namespace Rx {

class CompositeDisposable;

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;  // idempotent
};

// Runs its dispose action once: on Dispose() or on destruction, whichever comes first.
// Move-only; a moved-from or default subscription holds nothing.
class [[nodiscard]] Subscription final : public IDisposable {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : m_dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : m_dispose(std::move(other.m_dispose)) { other.m_dispose = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() override { Dispose(); }

    void Dispose() override;
    bool IsDisposed() const { return !m_dispose; }  // also true for an empty subscription

    // Hands the subscription to `composite`, which disposes it with the rest.
    void AddTo(CompositeDisposable& composite) &&;

private:
    std::function<void()> m_dispose;
};

}  // namespace Rx
