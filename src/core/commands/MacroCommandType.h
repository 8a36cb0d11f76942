/*
 * Selects which kind of group CustomMacroCommandsFactory creates.
 */
#pragma once

#include <cstdint>

namespace Zarvo::Core::Commands {

enum class MacroCommandType : std::int32_t { Sequence = 0, Parallel = 1 };

}  // namespace Zarvo::Core::Commands
