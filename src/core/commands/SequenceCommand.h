#pragma once
// Runs its children one after another in Add order, each when the one before has completed
// with true; completes with true after the last (at once when empty), or with false at the
// first failure, which is logged, leaving the rest unrun. Children that complete inside their
// Execute run the sequence on within that call. Main thread only.

#include "core/commands/MacroCommand.h"
#include "platform/di/Factory.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <queue>

namespace Zarvo::Core::Commands {

class SequenceCommand : public MacroCommand {
public:
    class Factory;

    void Add(std::shared_ptr<ICommand> command) override;
    void Execute() override;  // once

private:
    void RunNext();
    void OnChildCompleted(ICommand& command, bool result);

    std::queue<std::shared_ptr<ICommand>> _commands;  // not yet run
    Rx::Subscription m_current;                       // the running child's Completed
    bool m_starting = false;  // inside a child's Execute
    bool m_next = false;      // that child completed with true: the loop in RunNext goes on
};

class SequenceCommand::Factory : public DI::Factory<SequenceCommand> {};

}  // namespace Zarvo::Core::Commands
