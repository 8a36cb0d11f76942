#pragma once
// Makes a new, empty sequence or parallel group by type; null for any other value. Bound with
// container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>().

#include "core/commands/MacroCommand.h"
#include "core/commands/MacroCommandType.h"
#include "platform/di/Factory.h"

namespace Zarvo::Core::Commands {

class MacroCommandsFactory : public DI::Factory<MacroCommand, MacroCommandType> {};

}  // namespace Zarvo::Core::Commands
