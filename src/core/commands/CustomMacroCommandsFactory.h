#pragma once
// What MacroCommandsFactory creates with: each type asks its own command factory.
// Main thread only.

#include "core/commands/MacroCommand.h"
#include "core/commands/MacroCommandType.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "platform/di/Factory.h"

#include <memory>

namespace Zarvo::Core::Commands {

class CustomMacroCommandsFactory : public DI::IFactory<MacroCommand, MacroCommandType> {
public:
    using InjectConstructor = DI::Args<SequenceCommand::Factory, ParallelCommand::Factory>;

    CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
                               std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory);

    // A new, empty group; null for a value that is no MacroCommandType.
    std::shared_ptr<MacroCommand> Create(MacroCommandType type) override;

private:
    std::shared_ptr<SequenceCommand::Factory> _sequenceCommandFactory;
    std::shared_ptr<ParallelCommand::Factory> _parallelCommandFactory;
};

}  // namespace Zarvo::Core::Commands
