/*
 * Connects a field's type description to the registry and to readable names. Record, reference and
 * pointer classes are held as type_index values and looked up on each call, so a description can
 * exist before its class is registered.
 */
#include "platform/reflect/ValueType.h"

#include "platform/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Reflect {

const TypeInfo* ValueType::Record() const { return Registry::Get().Find(recordType); }

const TypeInfo* ValueType::TargetType() const { return Registry::Get().Find(target); }

const TypeInfo* ValueType::Pointee() const { return Registry::Get().Find(pointee); }

std::string CppName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(std::type_index type) {
    const std::string name = CppName(type);
    // Template arguments may hold "::" too; the class's own name ends before them.
    const std::size_t colons = name.rfind("::", name.find('<'));
    // For "Game::Box<A::B>" the search runs backwards from '<', so it gives "Box<A::B>".
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void* Detail::Upcast(const TypeInfo& type, void* self, std::type_index target) { return type.UpcastTo(self, target); }

const EnumValue* ValueType::FindEnum(std::string_view valueName) const {
    if (enumInfo == nullptr) return nullptr;
    for (const auto& v : enumInfo->values) {
        if (v.name == valueName) return &v;
    }
    return nullptr;
}

// If two names share a number, the one listed first is returned.
const EnumValue* ValueType::FindEnum(std::int64_t value) const {
    if (enumInfo == nullptr) return nullptr;
    for (const auto& v : enumInfo->values) {
        if (v.value == value) return &v;
    }
    return nullptr;
}

}  // namespace Reflect
