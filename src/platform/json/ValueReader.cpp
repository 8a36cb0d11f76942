/*
 * Fills C++ values from parsed JSON, guided by type descriptions. Value is the hub: it settles
 * null, then picks a reader by the type's kind, and records, lists, maps, optionals and wrappers
 * call back into it for their parts. Leaves write through an untyped pointer, so the address and
 * the description must belong together. The whole walk shares one path and one depth count: a step
 * is added to the path before a part is read, and Fail reports at that path. A failure is reported
 * where it is found and then travels up as false, while Next decides whether the remaining parts
 * are still read.
 */
#include "platform/json/ValueReader.h"

#include "platform/math/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Json {
namespace {

using Reflect::FieldInfo;
using Reflect::Kind;
using Reflect::TypeInfo;
using Reflect::ValueType;

// Gives 0 to 15, or -1 for a character that is no hex digit. The caller must test for -1 before it
// combines two digits.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" (alpha 255 when absent).
bool ParseHexColor(std::string_view s, Engine::Color32& out) {
    // The length is tested first, so s[0] is not read from an empty text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Each round takes two digits after the '#'. "#FF8000" has 7 characters, so i runs over 0, 1
    // and 2 and gives 255, 128 and 0, while bytes[3] keeps its 255. With 9 characters a fourth
    // round fills the alpha.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]);
        int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written only once every digit has been accepted, so a failed parse leaves out as it was.
    out = Engine::Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Needs an array of exactly count numbers. A wrong length fails before anything is written, but a
// non-number in the middle leaves the earlier entries in out, so callers pass a scratch buffer
// rather than the field itself.
template <class J>
bool ReadNumbers(const J& v, std::size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].template get<float>();
    }
    return true;
}

// A number, or one of the names the writer gives non-finite floats.
template <class J>
std::optional<double> StoredNumber(const J& j) {
    if (j.is_number()) return j.template get<double>();
    // get_ptr yields null when the value is not a string, so other kinds drop through to nullopt.
    if (const auto* text = j.template get_ptr<const typename J::string_t*>()) {
        if (*text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (*text == "Infinity") return std::numeric_limits<double>::infinity();
        if (*text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

// Whether an integer, as its two's complement bits, fits `size` bytes of that sign.
bool Fits(std::uint64_t bits, bool negative, int size, bool isSigned) {
    // For one signed byte the width is 8, which gives the range -128 to 127; unsigned it gives 0
    // to 255. Eight-byte sizes are let through separately where the shift would otherwise be by 64
    // bits, which is undefined.
    const int width = size * 8;
    if (negative) {
        return isSigned && (size == 8 || static_cast<std::int64_t>(bits) >= -(std::int64_t{1} << (width - 1)));
    }
    // The value is not negative here, so only the upper limit is left to check.
    if (isSigned) return bits <= (std::uint64_t{1} << (width - 1)) - 1;
    return size == 8 || bits <= (std::uint64_t{1} << width) - 1;
}

// Keeps the low bytes of the two's complement bits, which serves signed and unsigned fields alike:
// -1 has all bits set, and its low byte 0xFF is -1 again in a signed byte. The caller must have
// checked the range with Fits, because the narrowing drops high bits silently. memcpy avoids
// writing through a pointer of the wrong integer type.
void Store(std::uint64_t bits, int size, void* out) {
    if (size == 1) {
        const auto narrow = static_cast<std::uint8_t>(bits);
        std::memcpy(out, &narrow, sizeof narrow);
    } else if (size == 4) {
        const auto narrow = static_cast<std::uint32_t>(bits);
        std::memcpy(out, &narrow, sizeof narrow);
    } else {
        std::memcpy(out, &bits, sizeof bits);
    }
}

}  // namespace

// Words for the Authored form: they name the kind and, for arrays, the length, which is what
// matters when a vector has the wrong number of entries.
template <class J>
std::string ValueReader<J>::DescribeKind(const J& v) {
    switch (v.type()) {
        case J::value_t::null: return "null";
        case J::value_t::boolean: return "a bool";
        case J::value_t::number_integer:
        case J::value_t::number_unsigned: return "an integer";
        case J::value_t::number_float: return "a number";
        case J::value_t::string: return "a string";
        case J::value_t::array: return "an array of " + std::to_string(v.size());
        case J::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

template <class J>
std::string ValueReader<J>::DescribeValue(const J& j) {
    switch (j.type()) {
        case J::value_t::null: return "null";
        case J::value_t::boolean: return j.dump();
        case J::value_t::object: return "an object";
        case J::value_t::array: return "an array";
        case J::value_t::string: {
            // dump adds the quotes and escapes. The replace handler matters because the default
            // one throws on invalid UTF-8, and building an error message must not itself throw.
            std::string text = j.dump(-1, ' ', false, J::error_handler_t::replace);
            // The limit counts the quotes too: 44 characters are kept, and the three dots and
            // closing quote bring the result back to 48.
            if (text.size() > 48) text = text.substr(0, 44) + "...\"";  // a message, not a copy of the file
            return "the text " + text;
        }
        // The other kinds have their own cases above, so numbers, signed, unsigned or floating,
        // end up here.
        default: return "the number " + j.dump();
    }
}

template <class J>
bool ValueReader<J>::WholeNumber(const J& v, std::int64_t& out) {
    // This test has to come before is_number_integer, which is also true for unsigned numbers. A
    // value above the int64 maximum is refused here instead of turning negative in the cast.
    if (v.is_number_unsigned()) {
        auto u = v.template get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.template get<std::int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.template get<double>();
        // Within 9e15 a double holds every whole number exactly, so the cast loses nothing. 2.0
        // gives 2, while 2.5 and 1e16 are refused. NaN fails the first test, since it is unequal
        // to itself, and infinity fails the second.
        if (std::trunc(d) != d || std::fabs(d) > 9.0e15) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

template <class J>
std::string ValueReader<J>::Describe(const J& j) const {
    return m_options.form == ValueForm::Authored ? DescribeKind(j) : DescribeValue(j);
}

// Returns false so that a reader can report and give up in one statement. The path is turned into
// text at this moment, so the steps for the faulty value must still be in place.
template <class J>
bool ValueReader<J>::Fail(std::string_view message) {
    m_hooks.Report(m_path.ToString(), message);
    return false;
}

// Joins the wanted form and the found value. For the number 3 where a list belongs, Authored gives
// "expected an array, found an integer" and Stored gives "expected an array, found the number 3".
template <class J>
bool ValueReader<J>::Expected(std::string_view what, const J& found) {
    std::string message = "expected ";
    message.append(what);
    message += ", found ";
    message += Describe(found);
    return Fail(message);
}

// ok stays false once a part has failed, even if later parts succeed. The result says whether to
// go on, not whether the part was read, so a loop that runs to its end must still return ok.
template <class J>
bool ValueReader<J>::Next(bool& ok, bool partOk) const {
    ok = ok && partOk;
    return ok || !m_options.stopAtFirstError;
}

template <class J>
bool ValueReader<J>::Value(const J& j, void* value, const ValueType& type) {
    // Null is settled before the kinds are tried. Pointers and optionals become empty whatever
    // nullKeepsValue says, and a null pointer does not reach the Pointer hook.
    if (j.is_null()) {
        static const TypeInfo kNoClass;  // setPointer ignores the class when clearing
        if (type.kind == Kind::Pointer) {
            type.setPointer(value, nullptr, kNoClass);
            return true;
        }
        if (type.kind == Kind::Optional) {
            type.optionalReset(value);
            return true;
        }
        // Without this option null goes on into the switch, where a leaf, list, map or record
        // reports it as the wrong kind and a Reference hands it to its hook.
        if (m_options.nullKeepsValue) return true;
    }
    const bool authored = m_options.form == ValueForm::Authored;
    switch (type.kind) {
        case Kind::Bool:
            if (!j.is_boolean()) return Expected("true or false", j);
            *static_cast<bool*>(value) = j.template get<bool>();
            return true;
        case Kind::Int: return Integer(j, value, type.intSize, type.intSigned, type.name);
        case Kind::Float: return Float(j, static_cast<float*>(value));
        case Kind::Double: return Double(j, static_cast<double*>(value));
        case Kind::String:
            if (!j.is_string()) return Expected(authored ? "a string" : "text", j);
            *static_cast<std::string*>(value) = *j.template get_ptr<const typename J::string_t*>();
            return true;
        case Kind::Enum: return Enum(j, value, type);
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion:
        case Kind::Color: return Vector(j, value, type.kind);
        case Kind::Color32: return Color32(j, value);
        case Kind::List: return List(j, value, type);
        case Kind::Record: return Record(j, value, type);
        case Kind::Reference: return m_hooks.Reference(*this, j, type, value);
        case Kind::Pointer: return m_hooks.Pointer(*this, j, type, value);
        // The element is read in place at the address optionalEnsure returns. No path step is
        // added, because an optional has no level of its own in the JSON.
        case Kind::Optional: return Value(j, type.optionalEnsure(value), *type.element);
        case Kind::Map: return Map(j, value, type);
        case Kind::DateTime: {
            const auto* text = j.template get_ptr<const typename J::string_t*>();
            const std::optional<Engine::DateTime> date = text ? Engine::DateTime::Parse(*text) : std::nullopt;
            if (!date) return Expected("a date such as \"2026-12-23T10:15:30Z\"", j);
            *static_cast<Engine::DateTime*>(value) = *date;
            return true;
        }
        case Kind::Wrapped: {
            if (!j.is_object()) return Expected("an object with \"Value\"", j);
            auto held = j.find("Value");
            // A null here is not passed to Value, so the result is the same whether or not
            // nullKeepsValue is set.
            if (held == j.end() || held->is_null()) return true;  // the wrapper keeps its value
            FieldPath::Step step(m_path, "Value");
            // The wrapper is not written directly: wrappedSet is given a callback that reads the
            // JSON into the address it supplies. The step stays in scope meanwhile, so problems
            // inside are told under "Value".
            return type.wrappedSet(value, [&](void* fresh) { return Value(*held, fresh, *type.element); });
        }
    }
    // The switch has no default, so this is reached only by a kind without a case. A new Kind
    // needs a case above, or its fields fail here.
    return Fail("has a kind of value this reader does not know");
}

template <class J>
bool ValueReader<J>::Fields(const J& object, const TypeInfo& type, void* self) {
    // Tested before the count goes up: with maxDepth 2, a record and one nested in it are read,
    // and a third level is refused. Lists and maps do not count by themselves, only the records
    // within them.
    if (m_depth == m_options.maxDepth) return Fail(fmt::format("records nest deeper than {} levels", m_options.maxDepth));
    ++m_depth;
    bool ok = true;
    if (m_options.fields == FieldMatch::Strict) {
        // The fields and their addresses are gathered first because the loop below is led by the
        // JSON members, not by the registered fields.
        std::vector<std::pair<const FieldInfo*, void*>> known;
        type.ForEachField(self, [&](const FieldInfo& f, void* address) { known.emplace_back(&f, address); });
        // Follows the object's own iteration order, which is the text's order for ordered_json and
        // sorted by key for nlohmann::json.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string& key = it.key();
            FieldPath::Step step(m_path, key);
            // Takes the first field of that name, so when two share a name the one visited earlier
            // gets the value.
            auto field = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first->name == key; });
            const bool read = field == known.end() ? Fail("no such field in " + type.name)
                                                   : Value(it.value(), field->second, *field->first->type);
            // Leaves by break, not return, so that the depth count is lowered again below.
            if (!Next(ok, read)) break;
        }
    } else {
        type.ForEachField(self, [&](const FieldInfo& field, void* address) {
            // A callback cannot end the ForEachField walk, so after the first failure the
            // remaining calls return at once.
            if (!ok && m_options.stopAtFirstError) return;
            auto it = object.find(field.name);
            if (it == object.end()) return;
            FieldPath::Step step(m_path, field.name);
            // Next's result is not needed here: ok carries the failure to the test at the top of
            // the next call.
            Next(ok, Value(*it, address, *field.type));
        });
        type.ForEachProperty(self, [&](const Reflect::PropertyInfo& property, void* owner) {
            if ((!ok && m_options.stopAtFirstError) || !property.write) return;
            auto it = object.find(property.name);
            if (it == object.end()) return;
            FieldPath::Step step(m_path, property.name);
            // As with wrapped values, the setter side supplies fresh and the callback fills it
            // from the JSON; the result then counts like that of a field.
            Next(ok, property.write(owner, [&](void* fresh) { return Value(*it, fresh, *property.type); }));
        });
    }
    --m_depth;
    return ok;
}

template <class J>
bool ValueReader<J>::Record(const J& j, void* value, const ValueType& type) {
    const bool authored = m_options.form == ValueForm::Authored;
    const TypeInfo* record = type.Record();
    // Checked before the JSON is looked at, since without a registered type there are no fields to
    // match and no name for the message.
    if (record == nullptr) {
        return Fail(authored ? std::string("the field's record type is not registered")
                             : fmt::format("its class {} is not registered", Reflect::CppName(type.recordType)));
    }
    if (!j.is_object()) {
        return Expected(authored ? "an object with the fields of " + record->name : fmt::format("an object ({})", record->name), j);
    }
    return Fields(j, *record, value);
}

template <class J>
bool ValueReader<J>::List(const J& j, void* value, const ValueType& type) {
    if (!j.is_array()) return Expected("an array", j);
    // The resize must come before any listAt, as it may move the elements. The list takes the
    // JSON's length even if some elements then fail to read.
    type.listResize(value, j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldPath::Step step(m_path, i);
        if (!Next(ok, Value(j[i], type.listAt(value, i), *type.element))) return false;
    }
    return ok;
}

template <class J>
bool ValueReader<J>::Map(const J& j, void* value, const ValueType& type) {
    if (!j.is_object()) return Expected(m_options.form == ValueForm::Authored ? "an object of keys and values" : "an object", j);
    // Old entries are dropped, so the map ends up with the JSON's keys alone, unlike a record,
    // whose unmentioned fields keep their values. This happens before reading, so a failure does
    // not bring them back.
    type.mapClear(value);
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldPath::Step step(m_path, it.key(), true);
        if (!Next(ok, Value(it.value(), type.mapInsert(value, it.key()), *type.element))) return false;
    }
    return ok;
}

template <class J>
bool ValueReader<J>::Integer(const J& j, void* out, int size, bool isSigned, std::string_view typeName) {
    const bool authored = m_options.form == ValueForm::Authored;
    if (authored) {
        if (!j.is_number()) return Expected("an integer", j);
        // A fraction gets its own message here; otherwise 2.5 would be told as out of range
        // further down.
        if (j.is_number_float()) {
            const double d = j.template get<double>();
            if (std::trunc(d) != d) return Fail("expected an integer, found a fraction");
        }
    } else if (!j.is_number_integer()) {
        return Expected("a whole number", j);
    }
    std::uint64_t bits = 0;
    bool negative = false;
    bool fits = true;
    // Unsigned numbers are taken with all 64 bits. Through WholeNumber, the upper half of the
    // unsigned 64-bit range would be refused even for a field that can hold it.
    if (const auto* u = j.template get_ptr<const typename J::number_unsigned_t*>()) {
        bits = *u;
    } else {
        std::int64_t n = 0;
        fits = WholeNumber(j, n);
        negative = n < 0;
        bits = static_cast<std::uint64_t>(n);
    }
    // fits has to be tested as well: when WholeNumber refuses, n is still 0, and 0 would pass Fits
    // and be stored. As an example, 200 is refused for a signed byte, whose limit is 127, but
    // accepted for an unsigned one.
    if (!fits || !Fits(bits, negative, size, isSigned)) {
        if (authored) {
            return Fail(j.dump() + " is out of range for " + (isSigned ? "a " : "an unsigned ") + std::to_string(size * 8) +
                        "-bit integer");
        }
        return Fail(fmt::format("{} does not fit in a {}-byte {}", j.dump(), size, typeName));
    }
    Store(bits, size, out);
    return true;
}

template <class J>
bool ValueReader<J>::Float(const J& j, float* out) {
    // Held as a double first, so that the range can be judged before the value is narrowed.
    std::optional<double> number;
    if (m_options.form == ValueForm::Authored) {
        if (!j.is_number()) return Expected("a number", j);
        number = j.template get<double>();
    } else {
        number = StoredNumber(j);
        if (!number) return Expected("a number", j);
    }
    // Stored text may spell out infinity; a finite number beyond a float would silently become one.
    if (std::isfinite(*number) && std::abs(*number) > std::numeric_limits<float>::max()) {
        // 1e39 ends here, as the largest float is about 3.4e38. An infinity spelled out in stored
        // text is not finite, so it passes the test and is kept.
        return Fail(fmt::format("{} is out of the range of a float", j.dump()));
    }
    *out = static_cast<float>(*number);
    return true;
}

template <class J>
bool ValueReader<J>::Double(const J& j, double* out) {
    if (m_options.form == ValueForm::Authored) {
        if (!j.is_number()) return Expected("a number", j);
        *out = j.template get<double>();
        return true;
    }
    // A double needs no range test, since StoredNumber already yields one.
    const std::optional<double> number = StoredNumber(j);
    if (!number) return Expected("a number", j);
    *out = *number;
    return true;
}

template <class J>
bool ValueReader<J>::Enum(const J& j, void* value, const ValueType& type) {
    return m_options.form == ValueForm::Authored ? AuthoredEnum(j, value, type) : StoredEnum(j, value, type);
}

// A name, or a number that is one of the values (any number for flags).
template <class J>
bool ValueReader<J>::AuthoredEnum(const J& v, void* value, const ValueType& type) {
    const Reflect::EnumInfo& info = *type.enumInfo;
    std::string names;
    // Lists the choices for the error messages, such as "Red = 1, Blue = 2". This form reads
    // enumInfo directly, so it must be set for the type.
    for (const auto& e : info.values) names += (names.empty() ? "" : ", ") + e.name + " = " + std::to_string(e.value);
    const std::string enumName = info.name.empty() ? "an unregistered enum" : info.name;
    if (v.is_string()) {
        const std::string& name = *v.template get_ptr<const typename J::string_t*>();
        const Reflect::EnumValue* e = type.FindEnum(name);
        if (e == nullptr) return Fail(Quoted(name) + " is not a value of " + enumName + " (" + names + ")");
        type.setEnum(value, e->value);
        return true;
    }
    std::int64_t n = 0;
    // WholeNumber lets 2.0 stand for 2, as in authored integers.
    if (!v.is_number() || !WholeNumber(v, n)) return Expected("a name or a value of " + enumName, v);
    // Flags skip the lookup because a combination need not be listed: with Red = 1 and Blue = 2,
    // the number 3 is valid though no value has it.
    if (!info.flags && type.FindEnum(n) == nullptr) {
        return Fail(std::to_string(n) + " is not a value of " + enumName + " (" + names + ")");
    }
    type.setEnum(value, n);
    return true;
}

// Any integer, or a name; flags combine names: "Red, Blue".
template <class J>
bool ValueReader<J>::StoredEnum(const J& j, void* value, const ValueType& type) {
    // enumInfo may be null in this form; messages then say just "enum", and the text is not split
    // at commas.
    const std::string enumName = type.enumInfo && !type.enumInfo->name.empty() ? type.enumInfo->name : "enum";
    if (const auto* i = j.template get_ptr<const typename J::number_integer_t*>()) {
        type.setEnum(value, *i);
        return true;
    }
    if (const auto* u = j.template get_ptr<const typename J::number_unsigned_t*>()) {
        if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Fail(fmt::format("{} is out of the range of {}", *u, enumName));
        }
        type.setEnum(value, static_cast<std::int64_t>(*u));
        return true;
    }
    const auto* text = j.template get_ptr<const typename J::string_t*>();
    if (text == nullptr) return Expected(fmt::format("a number or a name of {}", enumName), j);
    std::int64_t combined = 0;
    std::string_view rest = *text;
    // For flags with Red = 1 and Blue = 2, "Red, Blue" gives 1 in the first round and 1 | 2 = 3 in
    // the second, the space before Blue being trimmed. For other enums comma stays npos, so the
    // whole text is looked up as one name and the loop runs once.
    do {
        const std::size_t comma = type.enumInfo && type.enumInfo->flags ? rest.find(',') : std::string_view::npos;
        std::string_view name = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        const Reflect::EnumValue* found = type.FindEnum(name);
        if (found == nullptr) return Fail(fmt::format("'{}' is not a value of {}", name, enumName));
        combined |= found->value;
    } while (!rest.empty());
    // Set only after every name was found, so one unknown name leaves the field unchanged.
    type.setEnum(value, combined);
    return true;
}

template <class J>
bool ValueReader<J>::Vector(const J& j, void* value, Kind kind) {
    if (m_options.form == ValueForm::Authored) return AuthoredVector(j, value, kind);
    switch (kind) {
        case Kind::Vector2: {
            auto& v = *static_cast<Engine::Vector2*>(value);
            return Members(j, {{"x", &v.x}, {"y", &v.y}});
        }
        case Kind::Vector3: {
            auto& v = *static_cast<Engine::Vector3*>(value);
            return Members(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
        }
        case Kind::Vector4: {
            auto& v = *static_cast<Engine::Vector4*>(value);
            return Members(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
        }
        case Kind::Quaternion: {
            auto& q = *static_cast<Engine::Quaternion*>(value);
            return Members(j, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
        }
        // Value sends only five kinds here, so what is left is Color.
        default: {
            auto& c = *static_cast<Engine::Color*>(value);
            return Members(j, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}});
        }
    }
}

template <class J>
bool ValueReader<J>::AuthoredVector(const J& v, void* value, Kind kind) {
    // The preset 1 matters only for a colour given as three numbers, which becomes opaque; the
    // other forms overwrite each entry they use.
    float f[4] = {0, 0, 0, 1};
    switch (kind) {
        case Kind::Vector2:
            if (!ReadNumbers(v, 2, f)) return Expected("an array of 2 numbers", v);
            *static_cast<Engine::Vector2*>(value) = Engine::Vector2(f[0], f[1]);
            return true;
        case Kind::Vector3:
            if (!ReadNumbers(v, 3, f)) return Expected("an array of 3 numbers", v);
            *static_cast<Engine::Vector3*>(value) = Engine::Vector3(f[0], f[1], f[2]);
            return true;
        case Kind::Vector4:
            if (!ReadNumbers(v, 4, f)) return Expected("an array of 4 numbers", v);
            *static_cast<Engine::Vector4*>(value) = Engine::Vector4(f[0], f[1], f[2], f[3]);
            return true;
        case Kind::Quaternion: {
            if (ReadNumbers(v, 4, f)) {
                *static_cast<Engine::Quaternion*>(value) = Engine::Quaternion(f[0], f[1], f[2], f[3]);
                return true;
            }
            // The object must hold "euler" and nothing else, so one that mixes it with x or y is
            // refused rather than half read.
            auto euler = v.is_object() && v.size() == 1 ? v.find("euler") : v.end();
            if (v.is_object() && euler != v.end() && ReadNumbers(*euler, 3, f)) {
                *static_cast<Engine::Quaternion*>(value) = Engine::Quaternion::Euler(f[0], f[1], f[2]);
                return true;
            }
            return Expected("[x, y, z, w] or {\"euler\": [x, y, z]}", v);
        }
        default: {
            Engine::Color32 hex;
            if (v.is_string() && ParseHexColor(*v.template get_ptr<const typename J::string_t*>(), hex)) {
                *static_cast<Engine::Color*>(value) = Engine::Color(hex);
                return true;
            }
            // ReadNumbers compares the length first, so with three entries the failed try for four
            // leaves f untouched and f[3] is still 1.
            if (ReadNumbers(v, 4, f) || ReadNumbers(v, 3, f)) {
                *static_cast<Engine::Color*>(value) = Engine::Color(f[0], f[1], f[2], f[3]);
                return true;
            }
            return Expected("[r, g, b] or [r, g, b, a] numbers, or \"#RRGGBB\" / \"#RRGGBBAA\"", v);
        }
    }
}

// Looks up just the listed names, so other members of the object are ignored. Parts go straight to
// Float and not through Value, so a null part is an error even when nullKeepsValue is set. Each is
// written as it is read, and those before a faulty one keep their new values.
template <class J>
bool ValueReader<J>::Members(const J& j, std::initializer_list<std::pair<const char*, float*>> parts) {
    if (!j.is_object()) return Expected("an object", j);
    bool ok = true;
    for (const auto& [name, out] : parts) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        FieldPath::Step step(m_path, name);
        if (!Next(ok, Float(*it, out))) return false;
    }
    return ok;
}

template <class J>
bool ValueReader<J>::Color32(const J& v, void* value) {
    auto& c = *static_cast<Engine::Color32*>(value);
    if (m_options.form == ValueForm::Stored) {
        if (!v.is_object()) return Expected("an object", v);
        bool ok = true;
        for (auto [name, out] : {std::pair{"r", &c.r}, std::pair{"g", &c.g}, std::pair{"b", &c.b}, std::pair{"a", &c.a}}) {
            auto it = v.find(name);
            if (it == v.end()) continue;
            FieldPath::Step step(m_path, name);
            // Size 1 and unsigned limit a channel to 0..255. The last argument only serves the
            // message: "300 does not fit in a 1-byte colour channel".
            if (!Next(ok, Integer(*it, out, 1, false, "colour channel"))) return false;
        }
        return ok;
    }
    Engine::Color32 hex;
    if (v.is_string() && ParseHexColor(*v.template get_ptr<const typename J::string_t*>(), hex)) {
        c = hex;
        return true;
    }
    // Read as 64-bit numbers so that 300 or -1 can be seen and refused before the cast to a byte.
    // With three entries the alpha stays 255.
    std::int64_t bytes[4] = {0, 0, 0, 255};
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
    // ok is part of the loop condition, so a wrong length skips the loop and the first bad entry
    // ends it. c is assigned only after all have passed.
    for (std::size_t i = 0; ok && i < v.size(); ++i) {
        ok = v[i].is_number() && WholeNumber(v[i], bytes[i]) && bytes[i] >= 0 && bytes[i] <= 255;
    }
    if (!ok) return Expected("[r, g, b] or [r, g, b, a] integers 0..255, or \"#RRGGBB\" / \"#RRGGBBAA\"", v);
    c = Engine::Color32(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                        static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    return true;
}

// The member templates are defined in this source file, so other sources can link only against the
// types instantiated here. Another J needs a line here and a matching extern declaration in the
// header.
template class ValueReader<nlohmann::json>;
template class ValueReader<nlohmann::ordered_json>;

// Adds the quotes but escapes nothing inside, unlike the dump in DescribeValue, so the result
// suits messages and not JSON output.
std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.push_back('"');
    quoted.append(s);
    quoted.push_back('"');
    return quoted;
}

}  // namespace Json
