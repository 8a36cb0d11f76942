#include "platform/json/Serializer.h"

#include "platform/engine/data/Debug.h"
#include "platform/engine/data/JsonSyntax.h"
#include "platform/engine/math/DateTime.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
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

std::string Demangle(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Where a value sits in the record, for messages: m_items[1].m_amount, m_counts["gold"].
class Path {
public:
    void Push(std::string_view name, bool isKey = false) { m_segments.push_back({name, 0, isKey ? Key : Name}); }
    void Push(std::size_t index) { m_segments.push_back({{}, index, Index}); }
    void Pop() { m_segments.pop_back(); }

    std::string ToString() const {
        std::string out;
        for (const Segment& s : m_segments) {
            if (s.kind == Index) {
                out += fmt::format("[{}]", s.index);
            } else if (s.kind == Key) {
                out += fmt::format("[\"{}\"]", s.name);
            } else {
                if (!out.empty()) out += '.';
                out += s.name;
            }
        }
        return out;
    }

private:
    enum SegmentKind { Name, Key, Index };
    struct Segment {
        std::string_view name;
        std::size_t index;
        SegmentKind kind;
    };
    std::vector<Segment> m_segments;
};

class Step {
public:
    template <class... Args>
    Step(Path& path, Args&&... args) : m_path(path) {
        m_path.Push(std::forward<Args>(args)...);
    }
    ~Step() { m_path.Pop(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    Path& m_path;
};

// "Full.Name, Assembly" -> "Full.Name"; a comma inside brackets belongs to a generic name.
std::string_view FullName(std::string_view qualified) {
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
    std::string_view name = qualified.substr(0, end);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

std::shared_ptr<void> Create(const Settings& settings, const TypeInfo& type) {
    if (settings.create) return settings.create(type);
    return type.createRecord ? type.createRecord() : nullptr;
}

// ---------------------------------------------------------------------------- writing

Tree NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

Tree FloatValue(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // The shortest text that reads back as this float, so 0.1f is stored as 0.1 and not
    // as the double nearest to it.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

Tree DoubleValue(double value) { return std::isfinite(value) ? Tree(value) : NonFinite(value); }

template <class I>
Tree IntAs(const void* value) {
    I v;
    std::memcpy(&v, value, sizeof v);  // the field may be long or long long of the same width
    return v;
}

Tree IntValue(const void* value, const ValueType& type) {
    if (type.intSize == 8) return type.intSigned ? IntAs<std::int64_t>(value) : IntAs<std::uint64_t>(value);
    return type.intSigned ? IntAs<std::int32_t>(value) : IntAs<std::uint32_t>(value);
}

template <class... Parts>
Tree Components(Parts... parts) {
    Tree out = Tree::object();
    ((out[parts.first] = FloatValue(parts.second)), ...);
    return out;
}

class Writer {
public:
    explicit Writer(const Settings& settings) : m_settings(settings) {}

    Tree Root(const void* self, const TypeInfo& actual, std::type_index declared) {
        m_open.push_back(self);  // a pointer back to the top closes a loop too
        Tree out = Object(self, actual, declared);
        m_open.pop_back();
        return out;
    }

private:
    Tree Object(const void* self, const TypeInfo& actual, std::type_index declared) {
        if (m_depth == kMaxDepth) {
            Problem(fmt::format("nests records deeper than {} levels, more than can be read back", kMaxDepth));
            return nullptr;
        }
        ++m_depth;
        Tree out = Tree::object();
        if (m_settings.typeNames == TypeNames::Auto && actual.cppType != declared) {
            out[kTypeMember] = actual.QualifiedName();
        }
        actual.ForEachField(const_cast<void*>(self), [&](const FieldInfo& field, void* address) {
            Step step(m_path, field.name);
            Tree value = Value(address, *field.type);
            if (!value.is_null()) out[field.name] = std::move(value);
        });
        --m_depth;
        return out;
    }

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
                    Step step(m_path, i);
                    out.push_back(Value(type.listAt(const_cast<void*>(value), i), *type.element));
                }
                return out;
            }
            case Kind::Record: {
                const TypeInfo* record = type.Record();
                if (record == nullptr) {
                    Problem(fmt::format("its class {} is not registered", Demangle(type.recordType)));
                    return nullptr;
                }
                return Object(value, *record, record->cppType);
            }
            case Kind::Reference:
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
                    Step step(m_path, key, true);
                    out[key] = Value(mapped, *type.element);
                });
                return out;
            }
            case Kind::DateTime: return static_cast<const DateTime*>(value)->ToString();
        }
        return nullptr;
    }

    Tree Pointer(const void* value, const ValueType& type) {
        const auto [object, dynamicType] = type.getPointer(value);
        if (object == nullptr) return nullptr;
        const TypeInfo* actual = Reflect::Registry::Get().Find(dynamicType);
        if (actual == nullptr) {
            Problem(fmt::format("holds a {}, which is not registered", Demangle(dynamicType)));
            return nullptr;
        }
        if (std::find(m_open.begin(), m_open.end(), object) != m_open.end()) {
            Problem(fmt::format("points back to a {} that holds it (a loop)", actual->name));
            return nullptr;
        }
        m_open.push_back(object);
        Tree out = Object(object, *actual, type.pointee);
        m_open.pop_back();
        return out;
    }

    void Problem(std::string_view message) const {
        Engine::Debug::LogError("Json: {} {}; left out of the stored text", m_path.ToString(), message);
    }

    const Settings& m_settings;
    Path m_path;
    std::vector<const void*> m_open;  // objects being written through pointers
    int m_depth = 0;
};

// ---------------------------------------------------------------------------- reading

template <class J>
std::string Describe(const J& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return j.dump();
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: {
            std::string text = j.dump(-1, ' ', false, J::error_handler_t::replace);
            if (text.size() > 48) text = text.substr(0, 44) + "...\"";  // a message, not a copy of the file
            return "the text " + text;
        }
        default: return "the number " + j.dump();
    }
}

template <class J>
class Reader {
public:
    Reader(const Settings& settings, std::string& error) : m_settings(settings), m_error(error) {}

    bool Root(const J& tree, void* self, const TypeInfo& type) {
        if (m_settings.typeNames == TypeNames::Auto && tree.is_object()) {
            if (auto it = tree.find(kTypeMember); it != tree.end()) {
                const TypeInfo* named = NamedType(*it);
                if (named == nullptr) return false;
                if (named != &type) {
                    return Fail(fmt::format("\"$type\" names {}, but the record read is a {}", named->name, type.name));
                }
            }
        }
        return Object(tree, self, type);
    }

private:
    bool Object(const J& j, void* self, const TypeInfo& type) {
        if (!j.is_object()) return Expected(fmt::format("an object ({})", type.name), j);
        if (m_depth == kMaxDepth) return Fail(fmt::format("records nest deeper than {} levels", kMaxDepth));
        ++m_depth;
        bool ok = true;
        type.ForEachField(self, [&](const FieldInfo& field, void* address) {
            if (!ok) return;
            auto it = j.find(field.name);
            if (it == j.end()) return;
            Step step(m_path, field.name);
            ok = Value(*it, address, *field.type);
        });
        --m_depth;
        return ok;
    }

    bool Value(const J& j, void* value, const ValueType& type) {
        if (j.is_null()) {
            static const TypeInfo kNoClass;  // setPointer ignores the class when clearing
            if (type.kind == Kind::Pointer) type.setPointer(value, nullptr, kNoClass);
            if (type.kind == Kind::Optional) type.optionalReset(value);
            return true;
        }
        switch (type.kind) {
            case Kind::Bool:
                if (!j.is_boolean()) return Expected("true or false", j);
                *static_cast<bool*>(value) = *j.template get_ptr<const typename J::boolean_t*>();
                return true;
            case Kind::Int:
                if (type.intSize == 8) {
                    return type.intSigned ? IntAs<std::int64_t>(j, value, type.name)
                                          : IntAs<std::uint64_t>(j, value, type.name);
                }
                return type.intSigned ? IntAs<std::int32_t>(j, value, type.name) : IntAs<std::uint32_t>(j, value, type.name);
            case Kind::Float: return FloatAt(j, static_cast<float*>(value));
            case Kind::Double: {
                const std::optional<double> number = Number(j);
                if (!number) return Expected("a number", j);
                *static_cast<double*>(value) = *number;
                return true;
            }
            case Kind::String:
                if (!j.is_string()) return Expected("text", j);
                *static_cast<std::string*>(value) = *j.template get_ptr<const typename J::string_t*>();
                return true;
            case Kind::Enum: return Enum(j, value, type);
            case Kind::Vector2: {
                auto& v = *static_cast<Engine::Vector2*>(value);
                return Floats(j, {{"x", &v.x}, {"y", &v.y}});
            }
            case Kind::Vector3: {
                auto& v = *static_cast<Engine::Vector3*>(value);
                return Floats(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
            }
            case Kind::Vector4: {
                auto& v = *static_cast<Engine::Vector4*>(value);
                return Floats(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
            }
            case Kind::Quaternion: {
                auto& q = *static_cast<Engine::Quaternion*>(value);
                return Floats(j, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
            }
            case Kind::Color: {
                auto& c = *static_cast<Engine::Color*>(value);
                return Floats(j, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}});
            }
            case Kind::Color32: return Color32(j, *static_cast<Engine::Color32*>(value));
            case Kind::List: {
                if (!j.is_array()) return Expected("an array", j);
                type.listResize(value, j.size());
                for (std::size_t i = 0; i < j.size(); ++i) {
                    Step step(m_path, i);
                    if (!Value(j[i], type.listAt(value, i), *type.element)) return false;
                }
                return true;
            }
            case Kind::Record: {
                const TypeInfo* record = type.Record();
                if (record == nullptr) return Fail(fmt::format("its class {} is not registered", Demangle(type.recordType)));
                return Object(j, value, *record);
            }
            case Kind::Reference: return true;  // never stored; see Serializer.h
            case Kind::Pointer: return Pointer(j, value, type);
            case Kind::Optional: return Value(j, type.optionalEnsure(value), *type.element);
            case Kind::Map: {
                if (!j.is_object()) return Expected("an object", j);
                type.mapClear(value);
                for (auto it = j.begin(); it != j.end(); ++it) {
                    Step step(m_path, it.key(), true);
                    if (!Value(it.value(), type.mapInsert(value, it.key()), *type.element)) return false;
                }
                return true;
            }
            case Kind::DateTime: {
                const auto* text = j.template get_ptr<const typename J::string_t*>();
                const std::optional<DateTime> date = text ? DateTime::Parse(*text) : std::nullopt;
                if (!date) return Expected("a date such as \"2026-12-23T10:15:30Z\"", j);
                *static_cast<DateTime*>(value) = *date;
                return true;
            }
        }
        return Fail("has a kind of value this reader does not know");
    }

    bool Pointer(const J& j, void* value, const ValueType& type) {
        const TypeInfo* declared = type.Pointee();
        if (declared == nullptr) return Fail(fmt::format("points to {}, which is not registered", Demangle(type.pointee)));
        if (!j.is_object()) return Expected(fmt::format("an object ({})", declared->name), j);

        const TypeInfo* actual = declared;
        auto named = m_settings.typeNames == TypeNames::Auto ? j.find(kTypeMember) : j.end();
        if (named != j.end()) {
            actual = NamedType(*named);
            if (actual == nullptr) return false;
            if (!actual->IsA(*declared)) {
                return Fail(fmt::format("\"$type\" names {}, which is not a {}", actual->name, declared->name));
            }
        }
        std::shared_ptr<void> object = Create(m_settings, *actual);
        if (object == nullptr) {
            if (m_settings.create) return Fail(fmt::format("cannot make a {}: the creation hook gave nothing", actual->name));
            return Fail(fmt::format("cannot make a {} (abstract, or not default-constructible){}", actual->name,
                                    named == j.end() ? "; the object needs a \"$type\" naming its class" : ""));
        }
        if (!Object(j, object.get(), *actual)) return false;
        if (!type.setPointer(value, object, *actual)) {
            return Fail(fmt::format("{} is not registered with {} among its bases", actual->name, declared->name));
        }
        return true;
    }

    // The registered class a "$type" member names; null after a failure.
    const TypeInfo* NamedType(const J& member) {
        const auto* text = member.template get_ptr<const typename J::string_t*>();
        if (text == nullptr) {
            Fail("\"$type\" must be text such as \"Full.Name, Assembly\"");
            return nullptr;
        }
        const std::string_view name = FullName(*text);
        const TypeInfo* type = Reflect::Registry::Get().Find(name);
        if (type == nullptr) Fail(fmt::format("\"$type\" names an unknown class '{}'", name));
        return type;
    }

    template <class I>
    bool IntAs(const J& j, void* value, std::string_view typeName) {
        I v{};
        bool fits = false;
        if (const auto* u = j.template get_ptr<const typename J::number_unsigned_t*>()) {
            fits = *u <= static_cast<std::make_unsigned_t<I>>(std::numeric_limits<I>::max());
            v = static_cast<I>(*u);
        } else if (const auto* i = j.template get_ptr<const typename J::number_integer_t*>()) {
            if constexpr (std::is_signed_v<I>) {
                fits = *i >= std::numeric_limits<I>::min() && *i <= std::numeric_limits<I>::max();
            } else {
                fits = *i >= 0 && static_cast<std::uint64_t>(*i) <= std::numeric_limits<I>::max();
            }
            v = static_cast<I>(*i);
        } else {
            return Expected("a whole number", j);
        }
        if (!fits) return Fail(fmt::format("{} does not fit in a {}-byte {}", j.dump(), sizeof(I), typeName));
        std::memcpy(value, &v, sizeof v);
        return true;
    }

    std::optional<double> Number(const J& j) {
        if (j.is_number()) return j.template get<double>();
        if (const auto* text = j.template get_ptr<const typename J::string_t*>()) {
            if (*text == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (*text == "Infinity") return std::numeric_limits<double>::infinity();
            if (*text == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        return std::nullopt;
    }

    bool FloatAt(const J& j, float* out) {
        const std::optional<double> number = Number(j);
        if (!number) return Expected("a number", j);
        if (std::isfinite(*number) && std::abs(*number) > std::numeric_limits<float>::max()) {
            return Fail(fmt::format("{} is out of the range of a float", j.dump()));
        }
        *out = static_cast<float>(*number);
        return true;
    }

    bool Floats(const J& j, std::initializer_list<std::pair<const char*, float*>> parts) {
        if (!j.is_object()) return Expected("an object", j);
        for (const auto& [name, out] : parts) {
            auto it = j.find(name);
            if (it == j.end()) continue;
            Step step(m_path, name);
            if (!FloatAt(*it, out)) return false;
        }
        return true;
    }

    bool Color32(const J& j, Engine::Color32& c) {
        if (!j.is_object()) return Expected("an object", j);
        for (auto [name, out] : {std::pair{"r", &c.r}, std::pair{"g", &c.g}, std::pair{"b", &c.b}, std::pair{"a", &c.a}}) {
            auto it = j.find(name);
            if (it == j.end()) continue;
            Step step(m_path, name);
            if (!IntAs<std::uint8_t>(*it, out, "colour channel")) return false;
        }
        return true;
    }

    bool Enum(const J& j, void* value, const ValueType& type) {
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
        // Flags combine names: "Red, Blue".
        std::int64_t combined = 0;
        std::string_view rest = *text;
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
        type.setEnum(value, combined);
        return true;
    }

    bool Expected(std::string_view what, const J& found) { return Fail(fmt::format("expected {}, found {}", what, Describe(found))); }

    bool Fail(std::string_view message) {
        const std::string where = m_path.ToString();
        m_error = where.empty() ? std::string(message) : where + ": " + std::string(message);
        return false;
    }

    const Settings& m_settings;
    std::string& m_error;
    Path m_path;
    int m_depth = 0;
};


}  // namespace

nlohmann::ordered_json Serializer::ToTree(const void* record, const Reflect::TypeInfo& type) const {
    return Writer(m_settings).Root(record, type, type.cppType);
}

std::string Serializer::ToJson(const void* record, const Reflect::TypeInfo& type) const {
    // Replace bad UTF-8 in strings instead of letting the library throw.
    return ToTree(record, type).dump(m_settings.indent, ' ', false, Tree::error_handler_t::replace);
}

std::string Serializer::WriteAs(const void* record, std::type_index actual, std::type_index declared) const {
    const TypeInfo* type = Reflect::Registry::Get().Find(actual);
    if (type == nullptr) {
        Engine::Debug::LogError("Json: cannot write a {}: the class is not registered", Demangle(actual));
        return {};
    }
    return Writer(m_settings).Root(record, *type, declared).dump(m_settings.indent, ' ', false,
                                                                   Tree::error_handler_t::replace);
}

bool Serializer::FromJson(std::string_view text, void* record, const Reflect::TypeInfo& type, std::string& error) const {
    const nlohmann::json tree = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (tree.is_discarded()) {
        error = "malformed JSON: parse error " + Engine::JsonSyntaxError(text);
        return false;
    }
    return FromTree(tree, record, type, error);
}

bool Serializer::FromTree(const nlohmann::json& tree, void* record, const Reflect::TypeInfo& type,
                          std::string& error) const {
    return Reader<nlohmann::json>(m_settings, error).Root(tree, record, type);
}

bool Serializer::FromTree(const nlohmann::ordered_json& tree, void* record, const Reflect::TypeInfo& type,
                          std::string& error) const {
    return Reader<nlohmann::ordered_json>(m_settings, error).Root(tree, record, type);
}

bool Serializer::ReadAs(std::string_view text, void* record, std::type_index actual, std::string& error) const {
    const TypeInfo* type = Reflect::Registry::Get().Find(actual);
    if (type == nullptr) {
        error = fmt::format("cannot read a {}: the class is not registered", Demangle(actual));
        return false;
    }
    return FromJson(text, record, *type, error);
}

}  // namespace Json
