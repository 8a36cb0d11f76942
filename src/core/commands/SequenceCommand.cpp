#include "core/commands/SequenceCommand.h"

#include "platform/data/Debug.h"

#include <utility>

namespace Zarvo::Core::Commands {

void SequenceCommand::Add(std::shared_ptr<ICommand> command) {
    if (Keep(command)) _commands.push(std::move(command));
}

void SequenceCommand::Execute() { RunNext(); }

void SequenceCommand::RunNext() {
    const auto keep = KeepAlive();
    // A loop, not a call per child: a long run of children that complete at once stays flat.
    for (;;) {
        if (_commands.empty()) {
            OnCompleted(true);
            return;
        }
        std::shared_ptr<ICommand> child = std::move(_commands.front());
        _commands.pop();
        m_current = child->Completed().Add([this](ICommand& command, bool result) { OnChildCompleted(command, result); });
        m_starting = true;
        child->Execute();
        m_starting = false;
        if (!m_next) return;  // it completes later, or it failed
        m_next = false;
    }
}

void SequenceCommand::OnChildCompleted(ICommand& command, bool result) {
    const auto keep = KeepAlive();
    m_current.Dispose();
    if (!result) {
        Engine::Debug::LogError("Error on execute command {}. Sequence command failed.", NameOf(command));
        OnCompleted(false);
    } else if (m_starting) {
        m_next = true;
    } else {
        RunNext();
    }
}

}  // namespace Zarvo::Core::Commands
