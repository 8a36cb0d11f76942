#pragma once
// The kinds of remote field: how the text that arrives under a remote key becomes a
// member's value. Each kind's TryParse fills `convertedValue` and returns true only when
// the text parses; the kind's Set stores the value only then, so a member keeps its own
// value on a bad text, and says why it did not take one. Only the int list can fail beyond
// that (malformed JSON): its failure reaches the caller of RemoteConfig::SetJsonToConfig.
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

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Zarvo::Core::RemoteConfigs::Attributes {

class RemoteField : public Reflect::FieldAttribute {
public:
    // What Set did with a text.
    enum class Outcome {
        Stored,   // the member holds the text's value
        Refused,  // a text of another kind; the member keeps its value
        Failed,   // a malformed int list, a failure for the caller; the member keeps its value
    };

    const std::string& Name() const { return m_name; }  // the remote key

    // Parses `text` by the kind and stores it in `member` (a Value) when it parses; otherwise
    // `why` says why not ("not true or false", "the value is null", ...).
    virtual Outcome Set(void* member, const std::string& text, std::string& why) const = 0;
    // What puts `member` back to the value it holds now.
    virtual std::function<void()> Keep(void* member) const = 0;

protected:
    explicit RemoteField(std::string name) : m_name(std::move(name)) {}

private:
    std::string m_name;
};

namespace Detail {
// Reads `text` as JSON into `value`, a `type`, as storage reads a member: Stored, Refused for a
// blank text or null, Failed for anything else unread; `why` says why it was not read.
RemoteField::Outcome ReadJson(const std::string& text, void* value, const Reflect::ValueType& type, std::string& why);

// The kinds' Set: a kind with a Parse(text, value, why) that tells its own outcome, or one
// whose TryParse refuses for the reason its Refusal() gives.
template <class Kind, class V>
class RemoteFieldOf : public RemoteField {
public:
    using Value = V;

    Outcome Set(void* member, const std::string& text, std::string& why) const final {
        // Parsed aside, so a text that does not parse leaves the member as it was.
        const Kind& kind = static_cast<const Kind&>(*this);
        V converted{};
        why.clear();
        Outcome outcome = Outcome::Refused;
        if constexpr (requires { kind.Parse(text, converted, why); }) {
            outcome = kind.Parse(text, converted, why);
        } else if (kind.TryParse(text, converted)) {
            outcome = Outcome::Stored;
        } else {
            why = kind.Refusal();
        }
        if (outcome == Outcome::Stored) *static_cast<V*>(member) = std::move(converted);
        return outcome;
    }
    std::function<void()> Keep(void* member) const final {
        return [member, kept = *static_cast<const V*>(member)] { *static_cast<V*>(member) = kept; };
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
    std::string Refusal() const { return "not true or false"; }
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
    std::string Refusal() const { return "not the name of a value of " + EnumType().name; }
};

// A decimal number, with an optional sign, fraction and exponent, blanks around allowed;
// one beyond a float's range does not parse.
class RemoteFloatField : public Detail::RemoteFieldOf<RemoteFloatField, float> {
public:
    explicit RemoteFloatField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, float& convertedValue) const;
    std::string Refusal() const { return "not a decimal number within a float's range"; }
};

// A whole number with an optional sign, blanks around allowed, within 32 bits.
class RemoteIntField : public Detail::RemoteFieldOf<RemoteIntField, int> {
public:
    explicit RemoteIntField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, int& convertedValue) const;
    std::string Refusal() const { return "not a whole number within 32 bits"; }
};

// A JSON array of integers. A blank text or null gives false; any other text that is not
// such an array is a failure, told in `failure`.
class RemoteIntListField : public Detail::RemoteFieldOf<RemoteIntListField, std::vector<int>> {
public:
    explicit RemoteIntListField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, std::vector<int>& convertedValue, std::string& failure) const;
    Outcome Parse(const std::string& stringValue, std::vector<int>& convertedValue, std::string& why) const;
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
        return Parse(stringValue, convertedValue, ignored) == RemoteField::Outcome::Stored;
    }
    // Any failure of the reader is a refusal.
    RemoteField::Outcome Parse(const std::string& stringValue, T& convertedValue, std::string& why) const {
        const RemoteField::Outcome read = Detail::ReadJson(stringValue, &convertedValue, ObjectType(), why);
        return read == RemoteField::Outcome::Stored ? read : RemoteField::Outcome::Refused;
    }
};

// Any text but the empty one, with every leading and trailing double quote removed.
class RemoteStringField : public Detail::RemoteFieldOf<RemoteStringField, std::string> {
public:
    explicit RemoteStringField(std::string name) : RemoteFieldOf(std::move(name)) {}
    bool TryParse(const std::string& stringValue, std::string& convertedValue) const;
    std::string Refusal() const { return "the value is empty"; }
};

}  // namespace Zarvo::Core::RemoteConfigs::Attributes
