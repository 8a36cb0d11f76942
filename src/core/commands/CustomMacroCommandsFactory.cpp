/*
 * Turns a group type into a call on the matching injected factory, so this class never constructs
 * a group itself.
 */
#include "core/commands/CustomMacroCommandsFactory.h"

#include <utility>

namespace Zarvo::Core::Commands {

CustomMacroCommandsFactory::CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
                                                       std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory)
    : _sequenceCommandFactory(std::move(sequenceCommandFactory)),
      _parallelCommandFactory(std::move(parallelCommandFactory)) {}

std::shared_ptr<MacroCommand> CustomMacroCommandsFactory::Create(MacroCommandType type) {
    switch (type) {
        case MacroCommandType::Sequence:
            return _sequenceCommandFactory->Create();
        case MacroCommandType::Parallel:
            return _parallelCommandFactory->Create();
    }
    // Reached only by a number cast to the enum, such as 2, since both named types return above.
    return nullptr;
}

}  // namespace Zarvo::Core::Commands
