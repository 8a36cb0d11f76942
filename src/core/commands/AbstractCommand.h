#pragma once
// The base of every command: the Completed event and IsCompleted (finished, not succeeded).
// Main thread only.

#include "core/commands/ICommand.h"

#include <memory>

namespace Zarvo::Core::Commands {

class AbstractCommand : public ICommand, public std::enable_shared_from_this<AbstractCommand> {
public:
    // False until the first completion, true from then on.
    bool IsCompleted() const { return m_isCompleted; }
    Rx::EventSource<ICommand&, bool>& Completed() override { return m_completed; }

protected:
    // Sets IsCompleted, then raises Completed(*this, result). A listener may drop the last
    // reference to this command: it lives until the raise has returned.
    void OnCompleted(bool result);

    // This command kept alive across calls whose callbacks may drop the last reference to it;
    // null for a command not owned by a std::shared_ptr.
    std::shared_ptr<AbstractCommand> KeepAlive() { return weak_from_this().lock(); }

private:
    bool m_isCompleted = false;
    Rx::Event<ICommand&, bool> m_completed;
};

}  // namespace Zarvo::Core::Commands
