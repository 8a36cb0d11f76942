#pragma once
// What a bound service may implement to hear from its container. The container finds these
// from the concrete type of each Single or Cached binding (no separate binding is needed):
//
//   Initialize  once, in Container::Start, after NonLazy creation and queued injection.
//   Tick        each Container::Tick (the owner of the container calls it once a frame).
//   Dispose     once, when the container is disposed or destroyed, in reverse order.
//
// Order: BindExecutionOrder<Concrete>(n), lower first, default 0; ties in binding order.
// Transient bindings are not tracked. Main thread only.

#include "platform/rx/Subscription.h"

namespace DI {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// The same interface as the reactive disposables, so a CompositeDisposable bound as a
// service is disposed with its container.
using IDisposable = Rx::IDisposable;

}  // namespace DI
