#pragma once
// What a serialized field holds, described once per C++ type by ValueTypeOf<V>():
// numbers, bools, strings, enums (by name or number), vectors, quaternions, colours,
// lists, nested records, and references to objects (in the same file, or assets by GUID).

#include "platform/engine/Color.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Reflect {

class TypeInfo;

enum class Kind {
    Bool, Int, Float, Double, String, Enum,
    Vector2, Vector3, Vector4, Quaternion, Color, Color32,
    List, Record, Reference
};

struct EnumValue {
    std::string name;
    std::int64_t value;
};

struct EnumInfo {
    std::string name;
    std::vector<EnumValue> values;
    bool flags = false;  // any combination of the values is valid
};

struct ValueType {
    Kind kind = Kind::Int;
    std::string name;  // for messages: "float", "list of ChapterInfo"

    // Int: width in bytes of the integer (4 or 8).
    int intSize = 4;

    // Enum: names are read on use, since enums may register after their users.
    const EnumInfo* enumInfo = nullptr;
    std::function<std::int64_t(const void*)> getEnum;
    std::function<void(void*, std::int64_t)> setEnum;

    // List
    const ValueType* element = nullptr;
    std::function<std::size_t(const void*)> listSize;
    std::function<void(void*, std::size_t)> listResize;
    std::function<void*(void*, std::size_t)> listAt;

    // Record: resolved lazily, since records may register after their users.
    std::type_index recordType = typeid(void);
    const TypeInfo* Record() const;

    // Reference: a Handle<T>; `target` is T.
    std::type_index target = typeid(void);
    std::function<Engine::Object*(const void*)> getRef;
    std::function<void(void*, Engine::Object*)> setRef;
    std::function<bool(Engine::Object*)> accepts;  // the object is a T
    const TypeInfo* TargetType() const;

    const EnumValue* FindEnum(std::string_view valueName) const;
    const EnumValue* FindEnum(std::int64_t value) const;
};

// Enums register their names once:
//   Reflect::RegisterEnum<ChapterState>("ChapterState", {{"CS_POUR", 0}, {"CS_DRAW", 1}});
template <class E>
struct EnumNames {
    static EnumInfo& Info() {
        static EnumInfo info;
        return info;
    }
};

template <class E>
bool RegisterEnum(std::string name, std::vector<EnumValue> values, bool flags = false) {
    EnumNames<E>::Info() = EnumInfo{std::move(name), std::move(values), flags};
    return true;
}

template <class V>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Engine::Handle<T>> : std::true_type {
    using Target = T;
};

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class V>
const ValueType* ValueTypeOf();

namespace Detail {

template <class V>
ValueType MakeValueType() {
    ValueType t;
    if constexpr (std::is_same_v<V, bool>) {
        t.kind = Kind::Bool; t.name = "bool";
    } else if constexpr (std::is_enum_v<V>) {
        t.kind = Kind::Enum;
        t.name = "enum";
        t.enumInfo = &EnumNames<V>::Info();
        t.getEnum = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const V*>(p)); };
        t.setEnum = [](void* p, std::int64_t v) { *static_cast<V*>(p) = static_cast<V>(v); };
    } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, std::int64_t>) {
        t.kind = Kind::Int; t.name = "int"; t.intSize = sizeof(V);
    } else if constexpr (std::is_same_v<V, float>) {
        t.kind = Kind::Float; t.name = "float";
    } else if constexpr (std::is_same_v<V, double>) {
        t.kind = Kind::Double; t.name = "double";
    } else if constexpr (std::is_same_v<V, std::string>) {
        t.kind = Kind::String; t.name = "string";
    } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
        t.kind = Kind::Vector2; t.name = "Vector2";
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        t.kind = Kind::Vector3; t.name = "Vector3";
    } else if constexpr (std::is_same_v<V, Engine::Vector4>) {
        t.kind = Kind::Vector4; t.name = "Vector4";
    } else if constexpr (std::is_same_v<V, Engine::Quaternion>) {
        t.kind = Kind::Quaternion; t.name = "Quaternion";
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        t.kind = Kind::Color; t.name = "Color";
    } else if constexpr (std::is_same_v<V, Engine::Color32>) {
        t.kind = Kind::Color32; t.name = "Color32";
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        t.kind = Kind::List;
        t.element = ValueTypeOf<E>();
        t.name = "list of " + t.element->name;
        t.listSize = [](const void* p) { return static_cast<const V*>(p)->size(); };
        t.listResize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
        t.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
    } else if constexpr (IsHandle<V>::value) {
        using T = typename IsHandle<V>::Target;
        t.kind = Kind::Reference;
        t.name = "reference";
        t.target = typeid(T);
        t.getRef = [](const void* p) -> Engine::Object* { return static_cast<const V*>(p)->Get(); };
        t.setRef = [](void* p, Engine::Object* o) { *static_cast<V*>(p) = V(static_cast<T*>(o)); };
        t.accepts = [](Engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; };
    } else {
        static_assert(std::is_class_v<V>, "unsupported serialized field type");
        t.kind = Kind::Record;
        t.name = "record";
        t.recordType = typeid(V);
    }
    return t;
}

}  // namespace Detail

template <class V>
const ValueType* ValueTypeOf() {
    static const ValueType type = Detail::MakeValueType<V>();
    return &type;
}

}  // namespace Reflect
