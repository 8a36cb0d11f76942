/*
 * Marks the command finished before raising Completed, so listeners already see IsCompleted as
 * true.
 */
#include "core/commands/AbstractCommand.h"

namespace Zarvo::Core::Commands {

void AbstractCommand::OnCompleted(bool result) {
    const auto keep = KeepAlive();
    m_isCompleted = true;
    m_completed.Raise(*this, result);
}

}  // namespace Zarvo::Core::Commands
