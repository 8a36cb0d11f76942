#pragma once
// JSON storage of persisted records, driven by the type registry: the fields written are
// the registered ones, under their registered names, bases first. Registering a field is
// what marks it for storage, private or not; an unregistered member is never stored.
//
// Stored form:
//   - indented text, two spaces (Settings::indent);
//   - a member whose value is null is left out: a null shared_ptr, an empty optional.
//     Elements of lists and values of maps keep their nulls, so positions and keys survive.
//     A text field registered with OmitWhenEmpty is left out while empty (an unset text);
//   - "$type": "Full.Name, Assembly" comes first in an object only where its run-time class
//     differs from the declared class of its member (a shared_ptr<IItem> holding a Coins);
//   - ints and enums as numbers (enums read back from a number or a name, flags from
//     "A, B" too); floats in their shortest form ("0.1"), non-finite ones as "NaN",
//     "Infinity", "-Infinity"; vectors and quaternions as {"x", "y", "z", "w"}, colours as
//     {"r", "g", "b", "a"}; lists as arrays; maps as objects with sorted keys; dates as in
//     DateTime.h; wrapped values (reactive values) as {"Value": v, "HasValue": true}.
//     Handles to scene objects are not stored (logged and left out);
//   - registered properties follow the fields, written from their getters; those with a
//     setter are read back through it, the others are written only;
//   - an object reached twice through pointers is written twice (and read back as two);
//     a loop of pointers is logged and cut where it closes.
//
// Reading fills an existing record, normally default-constructed: members are found by
// name in any order, unknown members are ignored, missing ones keep the record's values,
// and an explicit null clears a pointer or an optional and leaves any other value as it
// is. A wrapped value is set through its wrapper from "Value" ("HasValue" is not read). A list or a map in the text replaces the record's one. The object behind a pointer
// is made by Settings::create (default: the class's createRecord), so a container can build
// and inject it. A failure (malformed text, a member of the wrong type, an unknown or
// unrelated "$type", a class that cannot be made) returns false with a message naming the
// member, e.g. `m_items[1]: "$type" names an unknown class 'Model.Nope'`; the record may
// then be partly filled, so discard it. Nothing here throws.
//
// Main thread: problems while writing go to the log. A Serializer holds only its settings.

#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Json {

enum class TypeNames {
    Auto,  // "$type" where the run-time class differs from the declared one, read back
    None   // never written, ignored when read (an abstract declared class then fails)
};

// Makes an object of a registered class for a pointer member; null when it cannot.
using CreateHook = std::function<std::shared_ptr<void>(const Reflect::TypeInfo&)>;

struct Settings {
    int indent = 2;  // spaces per level; negative writes a single line
    TypeNames typeNames = TypeNames::Auto;
    CreateHook create;  // empty: the class's createRecord
};

class Serializer {
public:
    Serializer() = default;
    explicit Serializer(Settings settings) : m_settings(std::move(settings)) {}

    // `record` points to an object of exactly `type`.
    std::string ToJson(const void* record, const Reflect::TypeInfo& type) const;
    nlohmann::ordered_json ToTree(const void* record, const Reflect::TypeInfo& type) const;
    // Writes the record's run-time class, with "$type" at the top when it differs from T.
    // Empty text, and a logged error, when that class is not registered.
    template <class T>
    std::string ToJson(const T& record) const;

    // `record` points to an object of exactly `type`; a "$type" at the top must name it.
    bool FromJson(std::string_view text, void* record, const Reflect::TypeInfo& type, std::string& error) const;
    bool FromTree(const nlohmann::json& tree, void* record, const Reflect::TypeInfo& type, std::string& error) const;
    bool FromTree(const nlohmann::ordered_json& tree, void* record, const Reflect::TypeInfo& type,
                  std::string& error) const;
    // Reads into the record as its run-time class.
    template <class T>
    bool FromJson(std::string_view text, T& record, std::string& error) const;

    // One value of a field's kind (a number, a list of records, ...), written and read as a
    // record's member is: `value` points to a `type`. Reading fails as FromTree does; a null
    // tree keeps the value (clears a pointer or an optional).
    std::string ValueToJson(const void* value, const Reflect::ValueType& type) const;
    bool ValueFromTree(const nlohmann::json& tree, void* value, const Reflect::ValueType& type,
                       std::string& error) const;

private:
    std::string WriteAs(const void* record, std::type_index actual, std::type_index declared) const;
    bool ReadAs(std::string_view text, void* record, std::type_index actual, std::string& error) const;

    Settings m_settings;
};

template <class T>
std::string Serializer::ToJson(const T& record) const {
    if constexpr (std::is_polymorphic_v<T>) {
        return WriteAs(dynamic_cast<const void*>(&record), typeid(record), typeid(T));
    } else {
        return WriteAs(static_cast<const void*>(&record), typeid(T), typeid(T));
    }
}

template <class T>
bool Serializer::FromJson(std::string_view text, T& record, std::string& error) const {
    if constexpr (std::is_polymorphic_v<T>) {
        return ReadAs(text, dynamic_cast<void*>(&record), typeid(record), error);
    } else {
        return ReadAs(text, static_cast<void*>(&record), typeid(T), error);
    }
}

}  // namespace Json
