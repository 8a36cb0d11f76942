#pragma once
// The boot waiter of the geo lookup: the boot's first stage lasts until the lookup has ended,
// at most the lookup's time limit. It always completes with true: a failed lookup does not
// hold the boot back. Without network reachability (and no reply file standing in for the
// service) it completes at once. Main thread only.

#include "core/commands/custom/ActionCommand.h"
#include "core/waiting/Waiting.h"

#include <memory>

namespace Zarvo::Core::Waiting {

class IpApiWaiter : public Waiting {
public:
    std::shared_ptr<Commands::AbstractCommand> GetWaiter() override;

    std::shared_ptr<Commands::custom::ActionCommand::Factory> m_commandFactory;  // injected
};

}  // namespace Zarvo::Core::Waiting
