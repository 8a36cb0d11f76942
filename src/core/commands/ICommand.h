#pragma once
// A single-use asynchronous step: started once with Execute, it later raises Completed with
// itself and its result (true: success). Completion may come inside Execute or on a later
// frame. Commands are held by std::shared_ptr. Main thread only.

#include "core/utils/Event.h"

namespace Zarvo::Core::Commands {

class ICommand {
public:
    virtual ~ICommand() = default;

    virtual EventSource<ICommand&, bool>& Completed() = 0;
    virtual void Execute() = 0;
};

}  // namespace Zarvo::Core::Commands
