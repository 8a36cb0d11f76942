#include "platform/reflect/ValueType.h"

#include "platform/reflect/TypeRegistry.h"

namespace Reflect {

const TypeInfo* ValueType::Record() const { return Registry::Get().Find(recordType); }

const TypeInfo* ValueType::TargetType() const { return Registry::Get().Find(target); }

const TypeInfo* ValueType::Pointee() const { return Registry::Get().Find(pointee); }

void* Detail::Upcast(const TypeInfo& type, void* self, std::type_index target) { return type.UpcastTo(self, target); }

const EnumValue* ValueType::FindEnum(std::string_view valueName) const {
    if (enumInfo == nullptr) return nullptr;
    for (const auto& v : enumInfo->values) {
        if (v.name == valueName) return &v;
    }
    return nullptr;
}

const EnumValue* ValueType::FindEnum(std::int64_t value) const {
    if (enumInfo == nullptr) return nullptr;
    for (const auto& v : enumInfo->values) {
        if (v.value == value) return &v;
    }
    return nullptr;
}

}  // namespace Reflect
