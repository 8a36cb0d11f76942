#pragma once
// One reader of JSON values into fields described by the type registry, for both content
// files (written by hand) and stored records (written by Json::Serializer). It walks kinds,
// lists, records, optionals and maps, keeps the path of the value read for messages, and
// reads each leaf in the form the options name. What only one side has stays with it, as
// hooks: how an error is told, references to objects, and shared pointers.

#include "platform/json/FieldPath.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace Json {

// How leaf values are written, and the words their messages use.
enum class ValueForm {
    // Content: vectors as [x, y, z], quaternions also {"euler": [x, y, z]}, colours also
    // "#RRGGBB[AA]"; 2.0 is the integer 2; an enum number must be one of the values (any,
    // for flags); messages say what kind was found ("a string", "an array of 3").
    Authored,
    // Storage: vectors and colours as {"x": ..} / {"r": ..} members (a missing one keeps its
    // value); floats also "NaN", "Infinity", "-Infinity", and one beyond a float's range is an
    // error; integers only as integers; enums any number, or names ("A, B" for flags);
    // messages quote the value found ("the number 3").
    Stored
};

// How the members of a record's object meet its registered fields.
enum class FieldMatch {
    Strict,  // every member names a field (else an error), read in the text's order
    Loose    // registered fields, then properties with a setter, are looked up, bases first;
             // other members are ignored
};

struct ValueReaderOptions {
    ValueForm form = ValueForm::Authored;
    FieldMatch fields = FieldMatch::Strict;
    bool nullKeepsValue = false;    // null leaves a value that cannot be empty; else an error
    bool stopAtFirstError = false;  // else every problem is told and reading goes on
    int maxDepth = std::numeric_limits<int>::max();  // records nest at most this deep
};

// J is nlohmann::json or nlohmann::ordered_json.
template <class J>
class ValueReader {
public:
    class Hooks {
    public:
        // A problem at `path` ("" at the top of the value read).
        virtual void Report(const std::string& path, std::string_view message) = 0;
        // The value of a Reference field (null too, unless nulls keep values) or a non-null one
        // of a Pointer field; problems go through `reader`.
        virtual bool Reference(ValueReader& reader, const J& j, const Reflect::ValueType& type, void* value) = 0;
        virtual bool Pointer(ValueReader& reader, const J& j, const Reflect::ValueType& type, void* value) = 0;

    protected:
        ~Hooks() = default;
    };

    ValueReader(const ValueReaderOptions& options, Hooks& hooks) : m_options(options), m_hooks(hooks) {}

    // One value at the current path; false when it had a problem (already told).
    bool Value(const J& j, void* value, const Reflect::ValueType& type);
    // The members of `object` (a JSON object) into the fields of `self`, a `type`.
    bool Fields(const J& object, const Reflect::TypeInfo& type, void* self);

    // Tells `message` at the current path; always false.
    bool Fail(std::string_view message);
    bool Expected(std::string_view what, const J& found);
    // The value found, as the form's messages name it.
    std::string Describe(const J& j) const;

    static std::string DescribeKind(const J& j);   // "a string", "an array of 3"
    static std::string DescribeValue(const J& j);  // "the text \"abc\"", "the number 3"
    // A whole number: an integer, or a float with no fraction (2.0) within 9e15.
    static bool WholeNumber(const J& j, std::int64_t& out);

private:
    bool Record(const J& j, void* value, const Reflect::ValueType& type);
    bool List(const J& j, void* value, const Reflect::ValueType& type);
    bool Map(const J& j, void* value, const Reflect::ValueType& type);
    bool Integer(const J& j, void* out, int size, bool isSigned, std::string_view typeName);
    bool Float(const J& j, float* out);
    bool Double(const J& j, double* out);
    bool Enum(const J& j, void* value, const Reflect::ValueType& type);
    bool AuthoredEnum(const J& j, void* value, const Reflect::ValueType& type);
    bool StoredEnum(const J& j, void* value, const Reflect::ValueType& type);
    bool Vector(const J& j, void* value, Reflect::Kind kind);
    bool AuthoredVector(const J& j, void* value, Reflect::Kind kind);
    bool Members(const J& j, std::initializer_list<std::pair<const char*, float*>> parts);
    bool Color32(const J& j, void* value);
    // Goes on after a failed part unless the options stop at the first.
    bool Next(bool& ok, bool partOk) const;

    const ValueReaderOptions& m_options;
    Hooks& m_hooks;
    FieldPath m_path;
    int m_depth = 0;
};

extern template class ValueReader<nlohmann::json>;
extern template class ValueReader<nlohmann::ordered_json>;

// `s` in double quotes, as messages name keys, values and paths.
std::string Quoted(std::string_view s);

}  // namespace Json
