/*
 * Starts the children from a snapshot and strikes each success off _commands; the group completes
 * when that list runs empty, or at the first failure.
 */
#include "core/commands/ParallelCommand.h"

#include "platform/data/Debug.h"

#include <algorithm>
#include <utility>

namespace Zarvo::Core::Commands {

void ParallelCommand::Add(std::shared_ptr<ICommand> command) {
    if (Keep(command)) _commands.push_back(std::move(command));
}

void ParallelCommand::Execute() {
    // A child that completes inside its Execute can complete the group, and a listener may then
    // drop it while this loop still uses its members.
    const auto keep = KeepAlive();
    if (_commands.empty()) {
        OnCompleted(true);
        return;
    }
    // A copy: children that complete at once leave _commands while the rest are started.
    const std::vector<std::shared_ptr<ICommand>> snapshot = _commands;
    // Sized before the first start, so a child completing at once finds its slot and the slots
    // never move.
    m_subscriptions.resize(snapshot.size());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        m_subscriptions[i] = snapshot[i]->Completed().Add(
            [this, i](ICommand& command, bool result) { OnChildCompleted(i, command, result); });
        snapshot[i]->Execute();
    }
}

void ParallelCommand::OnChildCompleted(std::size_t index, ICommand& command, bool result) {
    const auto keep = KeepAlive();
    m_subscriptions[index].Dispose();
    if (IsCompleted()) return;  // the group has failed already
    if (!result) {
        Engine::Debug::LogError("Error on execute command {}. Parallel command failed.", NameOf(command));
        OnCompleted(false);
        return;
    }
    std::erase_if(_commands, [&](const std::shared_ptr<ICommand>& child) { return child.get() == &command; });
    // With children A and B, A's success leaves one entry and raises nothing; B's leaves none and
    // completes the group.
    if (_commands.empty()) OnCompleted(true);
}

}  // namespace Zarvo::Core::Commands
