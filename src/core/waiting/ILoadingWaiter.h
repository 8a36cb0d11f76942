#pragma once
// A loaded module that keeps the boot on its loading screen: after the start modules have
// loaded, the boot asks each such module in turn, once a frame, until it returns false.
// The boot controller names it LoadingController::ILoadingWaiter. Main thread only.

namespace Zarvo::Core::Waiting {

class ILoadingWaiter {
public:
    virtual ~ILoadingWaiter() = default;
    virtual bool NeedWaitLoadingScreen() = 0;
};

}  // namespace Zarvo::Core::Waiting
