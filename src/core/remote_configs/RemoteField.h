#pragma once
// The kinds of remote field: how the text that arrives under a remote key becomes a
// member's value. Each kind's TryParse fills `convertedValue` and returns true only when
// the text parses; the kind's Set stores the value only then, so a member keeps its own
// value on a bad text. Only the int list can fail beyond that (malformed JSON): its `failure`
// reaches the caller of RemoteConfig::SetJsonToConfig.
//
// A kind is an attribute of the member's field in the type registry, given where the config
// registers the field; `Value` is the member type it sets, checked when that compiles:
//
//   .Field("Levels", &LevelsConfig::Levels,
//          Attributes::RemoteJSONField<std::vector<LevelConfig>>("levels_config_list"))
//
// Numbers are read as JSON writes them, whatever the process's locale: a device whose locale
// writes a half as "0,5" still reads "0.5" as a half.

#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueType.h"

#include <string>
#include <utility>
#include <vector>

namespace Zarvo::Core::RemoteConfigs::Attributes {

class RemoteField : public Reflect::FieldAttribute {
public:
    const std::string& Name() const { return m_name; }  // the remote key

    // Parses `text` by the kind and stores it in `member` (a Value) when it parses (true);
    // `failure` tells a failure beyond a bad text (a malformed int list).
    virtual bool Set(void* member, const std::string& text, std::string& failure) const = 0;

protected:
    explicit RemoteField(std::string name) : m_name(std::move(name)) {}

private:
    std::string m_name;
};

namespace Detail {
// Reads `text` as JSON into `value`, a `type`, as storage reads a member. False for a
// blank text or null (failure empty) and for anything else unread (failure says why).
bool ReadJson(const std::string& text, void* value, const Reflect::ValueType& type, std::string& failure);

// The kinds' Set over their own TryParse.
template <class Kind, class V>
class RemoteFieldOf : public RemoteField {
public:
    using Value = V;

    bool Set(void* member, const std::string& text, std::string& failure) const final {
        // Parsed aside, so a text that does not parse leaves the member as it was.
        const Kind& kind = static_cast<const Kind&>(*this);
        V converted{};
        bool parsed = false;
        if constexpr (requires { kind.TryParse(text, converted, failure); }) {
            parsed = kind.TryParse(text, converted, failure);
        } else {
            parsed = kind.TryParse(text, converted);
        }
        if (parsed) *static_cast<V*>(member) = std::move(converted);
        return parsed;
    }

protected:
    using RemoteField::RemoteField;
};
}  // namespace Detail

// "true" or "false" in any letter case, blanks around allowed.
class RemoteBoolField : public Detail::RemoteFieldOf<RemoteBoolField, bool> {
public:
    explicit RemoteBoolField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, bool& convertedValue) const;
};

// Exactly (letter case too) the name of a value of E, as E registered its names.
template <class E>
class RemoteEnumField : public Detail::RemoteFieldOf<RemoteEnumField<E>, E> {
public:
    explicit RemoteEnumField(std::string name) : Detail::RemoteFieldOf<RemoteEnumField<E>, E>(std::move(name)) {}
    const Reflect::EnumInfo& EnumType() const { return Reflect::EnumNames<E>::Info(); }
    bool TryParse(const std::string& stringValue, E& convertedValue) const {
        const Reflect::EnumValue* found = Reflect::ValueTypeOf<E>()->FindEnum(stringValue);
        if (found == nullptr) return false;
        convertedValue = static_cast<E>(found->value);
        return true;
    }
};

// A decimal number, with an optional sign, fraction and exponent, blanks around allowed;
// one beyond a float's range does not parse.
class RemoteFloatField : public Detail::RemoteFieldOf<RemoteFloatField, float> {
public:
    explicit RemoteFloatField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, float& convertedValue) const;
};

// A whole number with an optional sign, blanks around allowed, within 32 bits.
class RemoteIntField : public Detail::RemoteFieldOf<RemoteIntField, int> {
public:
    explicit RemoteIntField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, int& convertedValue) const;
};

// A JSON array of integers. A blank text or null gives false; any other text that is not
// such an array is a failure, told in `failure`.
class RemoteIntListField : public Detail::RemoteFieldOf<RemoteIntListField, std::vector<int>> {
public:
    explicit RemoteIntListField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, std::vector<int>& convertedValue, std::string& failure) const;
};

// JSON of T (a list of records, a record, ...), read as storage reads a member; a blank
// text or one that does not read as T gives false.
template <class T>
class RemoteJSONField : public Detail::RemoteFieldOf<RemoteJSONField<T>, T> {
public:
    explicit RemoteJSONField(std::string name) : Detail::RemoteFieldOf<RemoteJSONField<T>, T>(std::move(name)) {}
    const Reflect::ValueType& ObjectType() const { return *Reflect::ValueTypeOf<T>(); }
    bool TryParse(const std::string& stringValue, T& convertedValue) const {
        std::string ignored;
        return Detail::ReadJson(stringValue, &convertedValue, ObjectType(), ignored);
    }
};

// Any text but the empty one, with every leading and trailing double quote removed.
class RemoteStringField : public Detail::RemoteFieldOf<RemoteStringField, std::string> {
public:
    explicit RemoteStringField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, std::string& convertedValue) const;
};

}  // namespace Zarvo::Core::RemoteConfigs::Attributes
