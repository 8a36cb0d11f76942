#include "core/commands/MacroCommand.h"

#include "platform/engine/data/Debug.h"
#include "platform/reflect/ValueType.h"

#include <typeinfo>

namespace Zarvo::Core::Commands {

bool MacroCommand::Keep(const std::shared_ptr<ICommand>& command) {
    if (!command) {
        Engine::Debug::LogError("{}: a null command was added and is left out", NameOf(*this));
        return false;
    }
    m_children.push_back(command);
    return true;
}

std::string MacroCommand::NameOf(const ICommand& command) {
    std::string name = Reflect::CppName(typeid(command));
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace Zarvo::Core::Commands
