#pragma once
// A panel button's request to the game core's hub. A panel made where no hub is bound (a
// template shown on its own) was logged when it was injected; its buttons then do nothing.

#include <memory>

namespace Zarvo::Meta::GameCore {

template <class TService>
void Request(const std::shared_ptr<TService>& service, void (TService::*request)()) {
    if (service) ((*service).*request)();
}

}  // namespace Zarvo::Meta::GameCore
