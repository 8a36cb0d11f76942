#pragma once
// The kinds of remote field: how the text that arrives under a remote key becomes a
// member's value. Each kind's TryParse fills `convertedValue` and returns true only when
// the text parses; the caller stores the value only then, so a member keeps its own value
// on a bad text. Only the int list can fail beyond that (malformed JSON): its `failure`
// reaches the caller of RemoteConfig::SetJsonToConfig. `Value` is the member type a kind
// sets; the registration table (RemoteFieldTable.h) checks it when it compiles.
//
// Numbers are read in the device's number format: the decimal separator and digit grouping
// of the process's global locale.

#include "platform/reflect/ValueType.h"

#include <string>
#include <utility>
#include <vector>

namespace Zarvo::Core::RemoteConfigs::Attributes {

class RemoteField {
public:
    const std::string& Name() const { return m_name; }  // the remote key

protected:
    explicit RemoteField(std::string name) : m_name(std::move(name)) {}

private:
    std::string m_name;
};

// "true" or "false" in any letter case, blanks around allowed.
class RemoteBoolField : public RemoteField {
public:
    using Value = bool;
    explicit RemoteBoolField(std::string name) : RemoteField(std::move(name)) {}
    bool TryParse(const std::string& stringValue, bool& convertedValue) const;
};

// Exactly (letter case too) the name of a value of E, as E registered its names.
template <class E>
class RemoteEnumField : public RemoteField {
public:
    using Value = E;
    explicit RemoteEnumField(std::string name) : RemoteField(std::move(name)) {}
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
class RemoteFloatField : public RemoteField {
public:
    using Value = float;
    explicit RemoteFloatField(std::string name) : RemoteField(std::move(name)) {}
    bool TryParse(const std::string& stringValue, float& convertedValue) const;
};

// A whole number with an optional sign, blanks around allowed, within 32 bits.
class RemoteIntField : public RemoteField {
public:
    using Value = int;
    explicit RemoteIntField(std::string name) : RemoteField(std::move(name)) {}
    bool TryParse(const std::string& stringValue, int& convertedValue) const;
};

// A JSON array of integers. A blank text or null gives false; any other text that is not
// such an array is a failure, told in `failure`.
class RemoteIntListField : public RemoteField {
public:
    using Value = std::vector<int>;
    explicit RemoteIntListField(std::string name) : RemoteField(std::move(name)) {}
    bool TryParse(const std::string& stringValue, std::vector<int>& convertedValue, std::string& failure) const;
};

namespace Detail {
// Reads `text` as JSON into `value`, a `type`, as storage reads a member. False for a
// blank text or null (failure empty) and for anything else unread (failure says why).
bool ReadJson(const std::string& text, void* value, const Reflect::ValueType& type, std::string& failure);
}  // namespace Detail

// JSON of T (a list of records, a record, ...), read as storage reads a member; a blank
// text or one that does not read as T gives false.
template <class T>
class RemoteJSONField : public RemoteField {
public:
    using Value = T;
    explicit RemoteJSONField(std::string name) : RemoteField(std::move(name)) {}
    const Reflect::ValueType& ObjectType() const { return *Reflect::ValueTypeOf<T>(); }
    bool TryParse(const std::string& stringValue, T& convertedValue) const {
        std::string ignored;
        return Detail::ReadJson(stringValue, &convertedValue, ObjectType(), ignored);
    }
};

// Any text but the empty one, with every leading and trailing double quote removed.
class RemoteStringField : public RemoteField {
public:
    using Value = std::string;
    explicit RemoteStringField(std::string name) : RemoteField(std::move(name)) {}
    bool TryParse(const std::string& stringValue, std::string& convertedValue) const;
};

}  // namespace Zarvo::Core::RemoteConfigs::Attributes
