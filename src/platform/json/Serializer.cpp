/*
 * Turns registered records into JSON trees or text, and fills records from them, by walking the
 * members the type registry describes. When writing, Object calls Value for each member, and Value
 * comes back to Object for nested records, directly or through Pointer; m_path and m_open follow
 * the walk. When reading, the shared ValueReader does the walk and StoredReader supplies its hooks
 * for pointers, scene handles and error text. A problem while writing is logged and the rest is
 * still written, whereas reading stops and returns false. Each Serializer call makes its own
 * Writer or StoredReader, so no walk state outlives a call.
 */
#include "platform/json/Serializer.h"

#include "platform/json/ValueReader.h"

#include "platform/data/Debug.h"
#include "platform/data/JsonSyntax.h"
#include "platform/math/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace Json {
namespace {

using Engine::DateTime;
using Reflect::FieldInfo;
using Reflect::Kind;
using Reflect::TypeInfo;
using Reflect::ValueType;
using Tree = nlohmann::ordered_json;

const char* const kTypeMember = "$type";
// Records nest this deep at most: deeper text is refused rather than recursing without
// bound through a self-referencing class, and the writer stops at the same depth.
constexpr int kMaxDepth = 256;

// "Full.Name, Assembly" -> "Full.Name"; a comma inside brackets belongs to a generic name.
std::string_view FullName(std::string_view qualified) {
    // Counts open brackets, so in "Box[[A, B]], Lib" the comma after A sits at depth 2 and is
    // passed over; the one before Lib is at depth 0 and ends the name, giving "Box[[A, B]]".
    int depth = 0;
    std::size_t end = qualified.size();
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == '[') ++depth;
        if (qualified[i] == ']') --depth;
        if (qualified[i] == ',' && depth == 0) {
            end = i;
            break;
        }
    }
    // The result is a view into the caller's text and is valid only as long as that text. With no
    // comma at depth 0, end keeps the full length and the whole trimmed text is the name.
    std::string_view name = qualified.substr(0, end);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// A creation hook, when set, replaces createRecord entirely: if it returns null there is no second
// try. Callers must handle a null result.
std::shared_ptr<void> Create(const Settings& settings, const TypeInfo& type) {
    if (settings.create) return settings.create(type);
    return type.createRecord ? type.createRecord() : nullptr;
}

// ---------------------------------------------------------------------------- writing

Tree NonFinite(double value) {
    // JSON has no number for these values, so they become text. NaN must be tested first: it
    // compares false with 0 and would otherwise be written as "-Infinity".
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

Tree FloatValue(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // The shortest text that reads back as this float, so 0.1f is stored as 0.1 and not
    // as the double nearest to it.
    char text[32];
    // to_chars adds no terminating zero, so the text ends at written.ptr. For 0.1f the text is
    // "0.1", which is read back as the double 0.1; widening the float directly would give about
    // 0.100000001490116.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// A finite double goes in unchanged, because the tree stores doubles itself and nothing is
// widened.
Tree DoubleValue(double value) { return std::isfinite(value) ? Tree(value) : NonFinite(value); }

template <class I>
Tree IntAs(const void* value) {
    I v;
    std::memcpy(&v, value, sizeof v);  // the field may be long or long long of the same width
    return v;
}

// Every size other than 8 is read as four bytes, so a field that gets here must be four or eight
// bytes wide. The sign matters as well: an unsigned 4294967295 read as signed would be stored as
// -1.
Tree IntValue(const void* value, const ValueType& type) {
    if (type.intSize == 8) return type.intSigned ? IntAs<std::int64_t>(value) : IntAs<std::uint64_t>(value);
    return type.intSigned ? IntAs<std::int32_t>(value) : IntAs<std::uint32_t>(value);
}

// The fold runs from left to right and the ordered tree keeps insertion order, so members appear
// in the order of the arguments. A non-finite component becomes text through FloatValue, like any
// other float.
template <class... Parts>
Tree Components(Parts... parts) {
    Tree out = Tree::object();
    ((out[parts.first] = FloatValue(parts.second)), ...);
    return out;
}

// One walk over one record or value. Whatever a step adds to m_path, m_open or m_depth it takes
// off again on the way out, so each always describes the branch being written. The settings are
// held by reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const Settings& settings) : m_settings(settings) {}

    // The declared type only decides whether "$type" appears at the top: it does when the type
    // differs from the actual class and type names are on.
    Tree Root(const void* self, const TypeInfo& actual, std::type_index declared) {
        m_open.push_back(self);  // a pointer back to the top closes a loop too
        Tree out = Object(self, actual, declared);
        m_open.pop_back();
        return out;
    }

    Tree RootValue(const void* value, const ValueType& type) { return Value(value, type); }

private:
    // Writes one record as an object: "$type" if needed, then fields, then properties. A null
    // result means the record was refused.
    Tree Object(const void* self, const TypeInfo& actual, std::type_index declared) {
        // Only records count towards the depth, not lists or maps. With 256 records open, the next
        // one inside them is logged and becomes null.
        if (m_depth == kMaxDepth) {
            Problem(fmt::format("nests records deeper than {} levels, more than can be read back", kMaxDepth));
            return nullptr;
        }
        ++m_depth;
        Tree out = Tree::object();
        // Added before any field because the tree keeps insertion order, which is what puts
        // "$type" first.
        if (m_settings.typeNames == TypeNames::Auto && actual.cppType != declared) {
            out[kTypeMember] = actual.QualifiedName();
        }
        // The registry's walk takes a non-const pointer, hence the cast; the writer only reads
        // through the addresses it gets.
        actual.ForEachField(const_cast<void*>(self), [&](const FieldInfo& field, void* address) {
            FieldPath::Step step(m_path, field.name);
            Tree value = Value(address, *field.type);
            // A member that could not be written also arrives here as null, so it is dropped the
            // same way as an empty pointer. Empty text is dropped only for fields with
            // omitWhenEmpty; otherwise it is stored as "".
            const bool omitted = value.is_null() || (field.omitWhenEmpty && value.is_string() &&
                                                     value.get_ref<const std::string&>().empty());
            if (!omitted) out[field.name] = std::move(value);
        });
        actual.ForEachProperty(const_cast<void*>(self), [&](const Reflect::PropertyInfo& property, void* owner) {
            FieldPath::Step step(m_path, property.name);
            // The property's value is available as held inside the callback and is copied into the
            // tree there, so the pointer is not kept. Unlike a field, a property with empty text
            // is still written.
            property.read(owner, [&](const void* held) {
                Tree value = Value(held, *property.type);
                if (!value.is_null()) out[property.name] = std::move(value);
            });
        });
        --m_depth;
        return out;
    }

    // Converts one value according to its kind. The casts are unchecked, so value must really
    // point to what type describes. Null stands for both an absent value and one that cannot be
    // stored, and the caller decides what to do with it: Object drops the member, while lists and
    // maps keep the null.
    Tree Value(const void* value, const ValueType& type) {
        switch (type.kind) {
            case Kind::Bool: return *static_cast<const bool*>(value);
            case Kind::Int: return IntValue(value, type);
            case Kind::Float: return FloatValue(*static_cast<const float*>(value));
            case Kind::Double: return DoubleValue(*static_cast<const double*>(value));
            case Kind::String: return *static_cast<const std::string*>(value);
            case Kind::Enum: return type.getEnum(value);
            case Kind::Vector2: {
                const auto& v = *static_cast<const Engine::Vector2*>(value);
                return Components(std::pair{"x", v.x}, std::pair{"y", v.y});
            }
            case Kind::Vector3: {
                const auto& v = *static_cast<const Engine::Vector3*>(value);
                return Components(std::pair{"x", v.x}, std::pair{"y", v.y}, std::pair{"z", v.z});
            }
            case Kind::Vector4: {
                const auto& v = *static_cast<const Engine::Vector4*>(value);
                return Components(std::pair{"x", v.x}, std::pair{"y", v.y}, std::pair{"z", v.z}, std::pair{"w", v.w});
            }
            case Kind::Quaternion: {
                const auto& q = *static_cast<const Engine::Quaternion*>(value);
                return Components(std::pair{"x", q.x}, std::pair{"y", q.y}, std::pair{"z", q.z}, std::pair{"w", q.w});
            }
            case Kind::Color: {
                const auto& c = *static_cast<const Engine::Color*>(value);
                return Components(std::pair{"r", c.r}, std::pair{"g", c.g}, std::pair{"b", c.b}, std::pair{"a", c.a});
            }
            case Kind::Color32: {
                const auto& c = *static_cast<const Engine::Color32*>(value);
                Tree out = Tree::object();
                out["r"] = c.r;
                out["g"] = c.g;
                out["b"] = c.b;
                out["a"] = c.a;
                return out;
            }
            case Kind::List: {
                Tree out = Tree::array();
                const std::size_t size = type.listSize(value);
                for (std::size_t i = 0; i < size; ++i) {
                    FieldPath::Step step(m_path, i);
                    // If the second of three elements cannot be written, null takes its place and
                    // the third stays at index 2.
                    out.push_back(Value(type.listAt(const_cast<void*>(value), i), *type.element));
                }
                return out;
            }
            case Kind::Record: {
                const TypeInfo* record = type.Record();
                if (record == nullptr) {
                    Problem(fmt::format("its class {} is not registered", Reflect::CppName(type.recordType)));
                    return nullptr;
                }
                // Passing the record's own class as the declared one means a record held by value
                // never gets a "$type".
                return Object(value, *record, record->cppType);
            }
            case Kind::Reference:
                // An unset handle is left out silently; only one that refers to something is
                // logged.
                if (type.getRef(value) != nullptr) Problem("is a handle to a scene object, which records do not store");
                return nullptr;
            case Kind::Pointer: return Pointer(value, type);
            case Kind::Optional: {
                const void* held = type.optionalGet(value);
                return held == nullptr ? Tree(nullptr) : Value(held, *type.element);
            }
            case Kind::Map: {
                Tree out = Tree::object();
                type.mapForEach(value, [&](const std::string& key, const void* mapped) {
                    // The third argument marks the segment as a key, so messages show it quoted in
                    // brackets instead of after a dot.
                    FieldPath::Step step(m_path, key, true);
                    out[key] = Value(mapped, *type.element);
                });
                return out;
            }
            case Kind::DateTime: return static_cast<const DateTime*>(value)->ToString();
            case Kind::Wrapped: {
                Tree out = Tree::object();
                // Stored even when the inner value is null, because this object is built here and
                // does not pass through the null check in Object.
                out["Value"] = Value(type.wrappedGet(value), *type.element);
                out["HasValue"] = true;
                return out;
            }
        }
        return nullptr;
    }

    // Writes the object behind a pointer as its run-time class, found from the dynamic type. The
    // pointee type goes along as the declared one, so Object can tell whether the reader will need
    // a "$type".
    Tree Pointer(const void* value, const ValueType& type) {
        const auto [object, dynamicType] = type.getPointer(value);
        if (object == nullptr) return nullptr;
        const TypeInfo* actual = Reflect::Registry::Get().Find(dynamicType);
        if (actual == nullptr) {
            Problem(fmt::format("holds a {}, which is not registered", Reflect::CppName(dynamicType)));
            return nullptr;
        }
        // m_open holds only the objects on the current branch. In A -> B -> A the second A is
        // found and cut, but two members pointing to the same C are both written, since C is taken
        // off after the first.
        if (std::find(m_open.begin(), m_open.end(), object) != m_open.end()) {
            Problem(fmt::format("points back to a {} that holds it (a loop)", actual->name));
            return nullptr;
        }
        m_open.push_back(object);
        Tree out = Object(object, *actual, type.pointee);
        m_open.pop_back();
        return out;
    }

    // The message is placed straight after the path and should read on from it, as in "m_items[1]
    // points back to ...". Logging does not stop the walk; the caller returns null itself.
    void Problem(std::string_view message) const {
        Engine::Debug::LogError("Json: {} {}; left out of the stored text", m_path.ToString(), message);
    }

    const Settings& m_settings;
    FieldPath m_path;
    std::vector<const void*> m_open;  // objects being written through pointers
    int m_depth = 0;
};

// ---------------------------------------------------------------------------- reading

// Storage's side of the shared value reader: "$type" names, shared pointers made through
// Settings::create, and the first problem as the one error.
template <class J>
class StoredReader final : public ValueReader<J>::Hooks {
public:
    // m_reader is declared last, so the settings and error references are already bound when it is
    // built. Both refer to the caller's objects, which must outlive this reader.
    StoredReader(const Settings& settings, std::string& error)
        : m_settings(settings), m_error(error), m_reader(kStoredValues, *this) {}

    bool Root(const J& tree, void* self, const TypeInfo& type) {
        if (m_settings.typeNames == TypeNames::Auto && tree.is_object()) {
            if (auto it = tree.find(kTypeMember); it != tree.end()) {
                const TypeInfo* named = NamedType(m_reader, *it);
                if (named == nullptr) return false;
                // The record already exists and cannot change class, so the name must match its
                // class exactly. Even a derived class is refused here, while Pointer accepts one.
                if (named != &type) {
                    return m_reader.Fail(fmt::format("\"$type\" names {}, but the record read is a {}", named->name, type.name));
                }
            }
        }
        if (!tree.is_object()) return m_reader.Expected(fmt::format("an object ({})", type.name), tree);
        return m_reader.Fields(tree, type, self);
    }

    bool RootValue(const J& tree, void* value, const ValueType& type) { return m_reader.Value(tree, value, type); }

    // Replaces the caller's text rather than adding to it. A problem at the top has an empty path,
    // and its message then stands without the leading colon.
    void Report(const std::string& path, std::string_view message) override {
        m_error = path.empty() ? std::string(message) : path + ": " + std::string(message);
    }

    // Returning true counts the member as read and leaves the handle as it was; returning false
    // would fail the whole record over it.
    bool Reference(ValueReader<J>&, const J&, const ValueType&, void*) override {
        return true;  // never stored; see Serializer.h
    }

    // Chooses the class, makes the object, fills it and only then attaches it. The member is
    // changed by setPointer alone, so a failure before that leaves the record's old pointer in
    // place.
    bool Pointer(ValueReader<J>& reader, const J& j, const ValueType& type, void* value) override {
        const TypeInfo* declared = type.Pointee();
        if (declared == nullptr) {
            return reader.Fail(fmt::format("points to {}, which is not registered", Reflect::CppName(type.pointee)));
        }
        if (!j.is_object()) return reader.Expected(fmt::format("an object ({})", declared->name), j);

        const TypeInfo* actual = declared;
        // end() covers two cases, names switched off and no "$type" present. In both the declared
        // class is made.
        auto named = m_settings.typeNames == TypeNames::Auto ? j.find(kTypeMember) : j.end();
        if (named != j.end()) {
            actual = NamedType(reader, *named);
            if (actual == nullptr) return false;
            // Checked before anything is made, so an object of an unrelated class is never
            // created. A Coins is accepted for an IItem member if it is registered as deriving
            // from it.
            if (!actual->IsA(*declared)) {
                return reader.Fail(fmt::format("\"$type\" names {}, which is not a {}", actual->name, declared->name));
            }
        }
        std::shared_ptr<void> object = Create(m_settings, *actual);
        if (object == nullptr) {
            // The two messages separate a hook that returned nothing from a class with no usable
            // createRecord. The hint about "$type" is added only when no name was used, since a
            // named class has already been tried.
            if (m_settings.create) {
                return reader.Fail(fmt::format("cannot make a {}: the creation hook gave nothing", actual->name));
            }
            return reader.Fail(fmt::format("cannot make a {} (abstract, or not default-constructible){}", actual->name,
                                           named == j.end() ? "; the object needs a \"$type\" naming its class" : ""));
        }
        // Filled as the actual class, so members that only the derived class has are read too. On
        // failure the shared pointer releases the half-filled object.
        if (!reader.Fields(j, *actual, object.get())) return false;
        if (!type.setPointer(value, object, *actual)) {
            return reader.Fail(fmt::format("{} is not registered with {} among its bases", actual->name, declared->name));
        }
        return true;
    }

private:
    // maxDepth shares kMaxDepth with the writer, so changing that constant moves both limits
    // together. nullKeepsValue and stopAtFirstError provide the null handling and the single error
    // message that Serializer.h describes.
    static constexpr ValueReaderOptions kStoredValues{.form = ValueForm::Stored,
                                                     .fields = FieldMatch::Loose,
                                                     .nullKeepsValue = true,
                                                     .stopAtFirstError = true,
                                                     .maxDepth = kMaxDepth};

    // The registered class a "$type" member names; null after a failure.
    static const TypeInfo* NamedType(ValueReader<J>& reader, const J& member) {
        // get_ptr gives null for a member that is not a string instead of throwing.
        const auto* text = member.template get_ptr<const typename J::string_t*>();
        if (text == nullptr) {
            reader.Fail("\"$type\" must be text such as \"Full.Name, Assembly\"");
            return nullptr;
        }
        // Only the part before the comma is looked up: "Model.Coins, Game" finds the class
        // registered as "Model.Coins". The view points into the tree's own string, which stays in
        // place during the lookup and the message.
        const std::string_view name = FullName(*text);
        const TypeInfo* type = Reflect::Registry::Get().Find(name);
        // The failure is reported here, so callers only have to return false when they get null.
        if (type == nullptr) reader.Fail(fmt::format("\"$type\" names an unknown class '{}'", name));
        return type;
    }

    const Settings& m_settings;
    std::string& m_error;
    ValueReader<J> m_reader;
};


}  // namespace

// The type is passed as both actual and declared, so the top object has no "$type"; nested
// pointers can still have one.
nlohmann::ordered_json Serializer::ToTree(const void* record, const Reflect::TypeInfo& type) const {
    return Writer(m_settings).Root(record, type, type.cppType);
}

std::string Serializer::ToJson(const void* record, const Reflect::TypeInfo& type) const {
    // Replace bad UTF-8 in strings instead of letting the library throw.
    return ToTree(record, type).dump(m_settings.indent, ' ', false, Tree::error_handler_t::replace);
}

// The record pointer must be the address of the whole object of the actual class, not of a base
// part, because the fields are located from it. ToJson obtains that address with a dynamic_cast to
// void for polymorphic types.
std::string Serializer::WriteAs(const void* record, std::type_index actual, std::type_index declared) const {
    const TypeInfo* type = Reflect::Registry::Get().Find(actual);
    if (type == nullptr) {
        Engine::Debug::LogError("Json: cannot write a {}: the class is not registered", Reflect::CppName(actual));
        return {};
    }
    return Writer(m_settings).Root(record, *type, declared).dump(m_settings.indent, ' ', false,
                                                                   Tree::error_handler_t::replace);
}

// Text that does not parse returns before the record is touched, so in that case it keeps its
// values. The unordered tree is enough here because members are looked up by name.
bool Serializer::FromJson(std::string_view text, void* record, const Reflect::TypeInfo& type, std::string& error) const {
    nlohmann::json tree;
    if (!Engine::ParseJson(text, tree, error)) return false;
    return FromTree(tree, record, type, error);
}

bool Serializer::FromTree(const nlohmann::json& tree, void* record, const Reflect::TypeInfo& type,
                          std::string& error) const {
    return StoredReader<nlohmann::json>(m_settings, error).Root(tree, record, type);
}

// Takes a tree from ToTree directly, with no detour through text, and follows the same rules as
// the overload above.
bool Serializer::FromTree(const nlohmann::ordered_json& tree, void* record, const Reflect::TypeInfo& type,
                          std::string& error) const {
    return StoredReader<nlohmann::ordered_json>(m_settings, error).Root(tree, record, type);
}

// There is no enclosing object to leave a null out of, so an empty optional or a null pointer is
// written as the text "null".
std::string Serializer::ValueToJson(const void* value, const Reflect::ValueType& type) const {
    return Writer(m_settings).RootValue(value, type).dump(m_settings.indent, ' ', false, Tree::error_handler_t::replace);
}

// The value's own kind leads the read, so the tree may be a number, text or a list and need not be
// an object.
bool Serializer::ValueFromTree(const nlohmann::json& tree, void* value, const Reflect::ValueType& type,
                               std::string& error) const {
    return StoredReader<nlohmann::json>(m_settings, error).RootValue(tree, value, type);
}

// An unregistered class is reported through the error text, whereas WriteAs logs it. A "$type" at
// the top is compared with the actual class passed in, not with the static type of the caller's
// reference.
bool Serializer::ReadAs(std::string_view text, void* record, std::type_index actual, std::string& error) const {
    const TypeInfo* type = Reflect::Registry::Get().Find(actual);
    if (type == nullptr) {
        error = fmt::format("cannot read a {}: the class is not registered", Reflect::CppName(actual));
        return false;
    }
    return FromJson(text, record, *type, error);
}

}  // namespace Json
