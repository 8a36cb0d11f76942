#pragma once
// A single-use asynchronous step: started once with Execute, it later raises Completed with
// itself and its result (true: success). Completion may come inside Execute or on a later
// frame. Commands are held by std::shared_ptr. Main thread only.

#include "platform/rx/Event.h"

#include <functional>
#include <memory>
#include <utility>

namespace Zarvo::Core::Commands {

class ICommand {
public:
    virtual ~ICommand() = default;

    virtual Rx::EventSource<ICommand&, bool>& Completed() = 0;
    virtual void Execute() = 0;
};

// Calls `handler` on each completion of `command` for as long as the command lives (the
// subscription lives in the command's own list).
inline void AddCompletedHandler(ICommand& command, std::function<void(ICommand&, bool)> handler) {
    auto subscription = std::make_shared<Rx::Subscription>();
    *subscription = command.Completed().Add(
        [subscription, handler = std::move(handler)](ICommand& completed, bool result) { handler(completed, result); });
}

}  // namespace Zarvo::Core::Commands
