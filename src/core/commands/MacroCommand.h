#pragma once
// A command made of children: they are added before Execute and held until the group is
// discarded, so a child may complete, and the group with it, at any point. Main thread only.

#include "core/commands/AbstractCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace Zarvo::Core::Commands {

class MacroCommand : public AbstractCommand {
public:
    // Appends a child; call before Execute. A null child is logged and left out.
    virtual void Add(std::shared_ptr<ICommand> command) = 0;

protected:
    // Holds `command` for the group's life; false, logged, when it is null.
    bool Keep(const std::shared_ptr<ICommand>& command);
    // The class of `command` as the failure lines name it: "Zarvo.Core.Commands.custom.ActionCommand".
    static std::string NameOf(const ICommand& command);

private:
    std::vector<std::shared_ptr<ICommand>> m_children;
};

}  // namespace Zarvo::Core::Commands
