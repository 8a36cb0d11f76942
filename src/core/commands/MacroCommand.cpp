/*
 * Holds a group's children for its whole life and turns a command's C++ type name into the dotted
 * form its log lines use.
 */
#include "core/commands/MacroCommand.h"

#include "platform/data/Debug.h"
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
    // Built anew rather than replaced in place: g++ 12 warns falsely (-Wrestrict) on the latter.
    const std::string cpp = Reflect::CppName(typeid(command));
    std::string name;
    name.reserve(cpp.size());
    for (std::size_t i = 0; i < cpp.size(); ++i) {
        // Two colons become one dot: for "A::B" the match at i = 1 writes '.' and the extra step
        // moves on to 'B' at i = 3, giving "A.B".
        const bool separator = cpp.compare(i, 2, "::") == 0;
        name += separator ? '.' : cpp[i];
        if (separator) ++i;
    }
    return name;
}

}  // namespace Zarvo::Core::Commands
