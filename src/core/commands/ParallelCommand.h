#pragma once
// Starts all its children at once, in Add order; completes with true when every child has
// completed with true (at once when empty), or with false at the first failure, which is
// logged. Children still running go on; their results are absorbed. Main thread only.

#include "core/commands/MacroCommand.h"
#include "platform/di/Factory.h"
#include "platform/rx/Subscription.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Zarvo::Core::Commands {

class ParallelCommand : public MacroCommand {
public:
    class Factory;

    void Add(std::shared_ptr<ICommand> command) override;
    void Execute() override;  // once

private:
    void OnChildCompleted(std::size_t index, ICommand& command, bool result);

    std::vector<std::shared_ptr<ICommand>> _commands;  // not yet completed with true
    std::vector<Rx::Subscription> m_subscriptions;     // per started child, in start order
};

class ParallelCommand::Factory : public DI::Factory<ParallelCommand> {};

}  // namespace Zarvo::Core::Commands
