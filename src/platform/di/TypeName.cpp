#include "platform/di/TypeName.h"

#include "platform/reflect/TypeRegistry.h"

#include <memory>
#include <unordered_map>

namespace DI {

const std::string& TypeName(std::type_index type) {
    if (const Reflect::TypeInfo* info = Reflect::Registry::Get().Find(type)) return info->name;
    // Node-based, so references handed out stay put as names are added.
    static std::unordered_map<std::type_index, std::string> demangled;
    auto it = demangled.find(type);
    if (it != demangled.end()) return it->second;
    return demangled.emplace(type, Reflect::CppName(type)).first->second;
}

}  // namespace DI
