#pragma once
// What a serialized field holds, described once per C++ type by ValueTypeOf<V>():
// numbers, bools, strings, enums (by name or number), vectors, quaternions, colours,
// lists, nested records, and references to objects (in the same file, or assets by GUID);
// for persisted records also shared pointers to registered classes (polymorphic),
// optionals, maps keyed by string, and dates; and values held in a wrapper that is read and
// set through it (a reactive value, see Wrapper below).

#include "platform/math/Color.h"
#include "platform/math/DateTime.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Reflect {

class TypeInfo;

enum class Kind {
    Bool, Int, Float, Double, String, Enum,
    Vector2, Vector3, Vector4, Quaternion, Color, Color32,
    List, Record, Reference,
    Pointer, Optional, Map, DateTime, Wrapped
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

    // Int: width in bytes of the integer (4 or 8), and whether it is signed.
    int intSize = 4;
    bool intSigned = true;

    // Enum: names are read on use, since enums may register after their users.
    const EnumInfo* enumInfo = nullptr;
    std::function<std::int64_t(const void*)> getEnum;
    std::function<void(void*, std::int64_t)> setEnum;

    // List, Optional, Map: the type of an element, of the held value, of a mapped value.
    const ValueType* element = nullptr;

    // List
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

    // Pointer: a std::shared_ptr<T> to a registered class T or one derived from it; `pointee`
    // is T. getPointer gives the object (as its run-time class) and that class, or
    // {nullptr, void} when null. setPointer stores `object`, made as the registered class
    // `type`, upcast to T; false when `type` is not a T. A null `object` clears the member
    // (`type` is then not looked at).
    std::type_index pointee = typeid(void);
    std::function<std::pair<const void*, std::type_index>(const void*)> getPointer;
    std::function<bool(void*, const std::shared_ptr<void>& object, const TypeInfo& type)> setPointer;
    const TypeInfo* Pointee() const;

    // Optional: std::optional<V>. Get is null when empty; Ensure makes a default V if empty
    // and returns the held value.
    std::function<const void*(const void*)> optionalGet;
    std::function<void*(void*)> optionalEnsure;
    std::function<void(void*)> optionalReset;

    // Map: std::map or std::unordered_map from std::string. mapForEach visits in key order
    // (so stored text does not depend on hashing); mapInsert returns the value of the key,
    // default-made when new.
    std::function<void(const void*, const std::function<void(const std::string&, const void*)>&)> mapForEach;
    std::function<void(void*)> mapClear;
    std::function<void*(void*, const std::string&)> mapInsert;

    // Wrapped: a wrapper of a value of type `element`. wrappedGet gives the held value;
    // wrappedSet lets `fill` read into a fresh value, then sets the wrapper to it (through the
    // wrapper's own setter, so it may notify); false, setting nothing, when `fill` fails.
    std::function<const void*(const void*)> wrappedGet;
    std::function<bool(void*, const std::function<bool(void*)>& fill)> wrappedSet;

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

// A wrapper type opts in by specialising Wrapper (the rx library does for its reactive values):
//   template <class T> struct Reflect::Wrapper<Rx::ReactiveProperty<T>> : std::true_type {
//       using Value = T;
//       static const T& Get(const Rx::ReactiveProperty<T>& p);
//       static void Set(Rx::ReactiveProperty<T>& p, T value);
//   };
template <class V>
struct Wrapper : std::false_type {};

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
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class V>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {
    using Element = E;
};

template <class V>
struct IsMap : std::false_type {};
template <class K, class E, class C, class A>
struct IsMap<std::map<K, E, C, A>> : std::true_type {
    static constexpr bool sorted = true;
};
template <class K, class E, class H, class Q, class A>
struct IsMap<std::unordered_map<K, E, H, Q, A>> : std::true_type {
    static constexpr bool sorted = false;
};

// The integer widths a field may have; char types stay out (they are not numbers).
template <class V>
inline constexpr bool IsFieldInteger =
    std::is_same_v<V, int> || std::is_same_v<V, unsigned> || std::is_same_v<V, long> ||
    std::is_same_v<V, unsigned long> || std::is_same_v<V, long long> || std::is_same_v<V, unsigned long long>;

template <class V>
const ValueType* ValueTypeOf();

// The C++ name of a type, for messages about types nothing registered.
std::string CppName(std::type_index type);
// The class's own name, without its namespaces: "ZarvoAdsSimulator", "ModuleWithArgs<Game::Args>".
std::string ShortName(std::type_index type);

namespace Detail {

// `self` (a `type`) as a pointer to its base `target`; null when it is not one. In ValueType.cpp
// because TypeInfo is incomplete here.
void* Upcast(const TypeInfo& type, void* self, std::type_index target);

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
    } else if constexpr (IsFieldInteger<V>) {
        t.kind = Kind::Int; t.name = std::is_signed_v<V> ? "int" : "unsigned int"; t.intSize = sizeof(V);
        t.intSigned = std::is_signed_v<V>;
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
    } else if constexpr (std::is_same_v<V, Engine::DateTime>) {
        t.kind = Kind::DateTime; t.name = "DateTime";
    } else if constexpr (IsSharedPtr<V>::value) {
        using T = typename IsSharedPtr<V>::Element;
        static_assert(std::is_class_v<T>, "a pointer field points to a registered class");
        t.kind = Kind::Pointer;
        t.name = "pointer";
        t.pointee = typeid(T);
        t.getPointer = [](const void* p) -> std::pair<const void*, std::type_index> {
            const T* object = static_cast<const V*>(p)->get();
            if (object == nullptr) return {nullptr, typeid(void)};
            if constexpr (std::is_polymorphic_v<T>) {
                return {dynamic_cast<const void*>(object), typeid(*object)};
            } else {
                return {object, typeid(T)};
            }
        };
        t.setPointer = [](void* p, const std::shared_ptr<void>& object, const TypeInfo& type) {
            V& member = *static_cast<V*>(p);
            if (object == nullptr) {
                member.reset();
                return true;
            }
            void* base = Upcast(type, object.get(), typeid(T));
            if (base == nullptr) return false;
            member = V(object, static_cast<T*>(base));  // shares ownership with `object`
            return true;
        };
    } else if constexpr (Wrapper<V>::value) {
        using E = typename Wrapper<V>::Value;
        t.kind = Kind::Wrapped;
        t.element = ValueTypeOf<E>();
        t.name = "wrapped " + t.element->name;
        t.wrappedGet = [](const void* p) -> const void* { return &Wrapper<V>::Get(*static_cast<const V*>(p)); };
        t.wrappedSet = [](void* p, const std::function<bool(void*)>& fill) {
            E value{};
            if (!fill(&value)) return false;
            Wrapper<V>::Set(*static_cast<V*>(p), std::move(value));
            return true;
        };
    } else if constexpr (IsOptional<V>::value) {
        using E = typename IsOptional<V>::Element;
        t.kind = Kind::Optional;
        t.element = ValueTypeOf<E>();
        t.name = "optional " + t.element->name;
        t.optionalGet = [](const void* p) -> const void* {
            const V& o = *static_cast<const V*>(p);
            return o ? &*o : nullptr;
        };
        t.optionalEnsure = [](void* p) -> void* {
            V& o = *static_cast<V*>(p);
            if (!o) o.emplace();
            return &*o;
        };
        t.optionalReset = [](void* p) { static_cast<V*>(p)->reset(); };
    } else if constexpr (IsMap<V>::value) {
        static_assert(std::is_same_v<typename V::key_type, std::string>, "map fields are keyed by std::string");
        t.kind = Kind::Map;
        t.element = ValueTypeOf<typename V::mapped_type>();
        t.name = "map of " + t.element->name;
        t.mapForEach = [](const void* p, const std::function<void(const std::string&, const void*)>& visit) {
            const V& map = *static_cast<const V*>(p);
            if constexpr (IsMap<V>::sorted) {
                for (const auto& [key, value] : map) visit(key, &value);
            } else {
                std::vector<const typename V::value_type*> entries;
                entries.reserve(map.size());
                for (const auto& entry : map) entries.push_back(&entry);
                std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
                for (const auto* entry : entries) visit(entry->first, &entry->second);
            }
        };
        t.mapClear = [](void* p) { static_cast<V*>(p)->clear(); };
        t.mapInsert = [](void* p, const std::string& key) -> void* { return &(*static_cast<V*>(p))[key]; };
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
