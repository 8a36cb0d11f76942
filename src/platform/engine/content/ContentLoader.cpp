#include "platform/engine/content/ContentLoader.h"

#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/data/JsonSyntax.h"
#include "platform/engine/math/DateTime.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace Engine {
namespace {

using JsonNode = nlohmann::json;
using Reflect::Kind;
using Reflect::TypeInfo;
using Reflect::ValueType;

// Where a problem sits; each part that is set is named in the message.
struct Where {
    std::string object;     // "Root/Child"
    std::string asset;      // asset type
    std::string component;  // component type
    std::string field;      // "m_list[2].m_name"
};

std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.push_back('"');
    quoted.append(s);
    quoted.push_back('"');
    return quoted;
}

std::string Found(const JsonNode& v) {
    switch (v.type()) {
        case JsonNode::value_t::null: return "null";
        case JsonNode::value_t::boolean: return "a bool";
        case JsonNode::value_t::number_integer:
        case JsonNode::value_t::number_unsigned: return "an integer";
        case JsonNode::value_t::number_float: return "a number";
        case JsonNode::value_t::string: return "a string";
        case JsonNode::value_t::array: return "an array of " + std::to_string(v.size());
        case JsonNode::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

std::string Demangled(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    if (name.rfind("Engine::", 0) == 0) name.erase(0, 8);
    return name;
}

std::string TargetName(const ValueType& vt) {
    const TypeInfo* info = vt.TargetType();
    return info ? info->name : Demangled(vt.target.name());
}

std::string Describe(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return "object " + Quoted(go->Path());
    const TypeInfo* info = Reflect::Registry::Get().TypeOf(*o);
    std::string type = info ? info->name : Demangled(typeid(*o).name());
    if (auto* c = dynamic_cast<Component*>(o)) return "component " + type + " on " + Quoted(c->GetGameObject().Path());
    return "asset " + type;
}

bool IsGuid(std::string_view s) {
    if (s.size() != 32) return false;
    for (char ch : s) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    }
    return true;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" (alpha 255 when absent).
bool ParseHexColor(std::string_view s, Color32& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]);
        int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Whole numbers only; a float with no fraction (2.0) counts as the integer it names.
bool ReadInteger(const JsonNode& v, std::int64_t& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::trunc(d) != d || std::fabs(d) > 9.0e15) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

bool ReadNumbers(const JsonNode& v, std::size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

std::string LoadResult::Joined() const {
    std::string out;
    for (const auto& e : errors) {
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

// One file's build: pass one creates objects and components and records ids, pass two
// (ApplyFields) sets fields, so a reference may name an id that comes later in the file.
class ContentLoader::Builder {
public:
    Builder(AssetResolver* resolver, std::string_view file, std::vector<std::string>& errors)
        : m_resolver(resolver), m_file(file), m_errors(errors) {}

    // A root object and its subtree, dormant; null when the node is not an object.
    std::unique_ptr<GameObject> BuildRoot(const JsonNode& node, const std::string& fallbackName) {
        std::unique_ptr<GameObject> root = CreateNode(node, fallbackName, "");
        if (root) Fill(*root, node);
        return root;
    }

    std::unique_ptr<Object> BuildAsset(const JsonNode& doc, std::string_view defaultName) {
        Where where;
        auto type = doc.find("type");
        if (type == doc.end() || !type->is_string()) {
            Error(where, "missing \"type\": the registered name of the asset type");
            return nullptr;
        }
        const std::string typeName = type->get<std::string>();
        where.asset = typeName;
        const TypeInfo* info = Reflect::Registry::Get().Find(typeName);
        if (info == nullptr) {
            Error(where, "unknown asset type (no type of that name is registered)");
            return nullptr;
        }
        if (info->role != Reflect::TypeRole::Asset || !info->createAsset) {
            Error(where, typeName + " is not an asset type that content can create");
            return nullptr;
        }
        std::unique_ptr<Object> asset = info->createAsset();
        std::string name(defaultName);
        if (auto n = doc.find("name"); n != doc.end()) {
            if (n->is_string()) {
                name = n->get<std::string>();
            } else {
                Error(where, "\"name\" must be a string, found " + Found(*n));
            }
        }
        asset->SetName(name);
        if (auto fields = doc.find("fields"); fields != doc.end()) {
            m_pending.push_back({&*fields, asset.get(), info, where});
        }
        return asset;
    }

    void ApplyFields() {
        for (const auto& p : m_pending) SetFields(*p.fields, *p.type, p.type->fromObject(p.target), p.where);
        m_pending.clear();
    }

    void Error(const Where& where, const std::string& problem) {
        std::string parts;
        auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
        if (!where.object.empty()) add("object " + Quoted(where.object));
        if (!where.asset.empty()) add("asset " + where.asset);
        if (!where.component.empty()) add("component " + where.component);
        if (!where.field.empty()) add("field " + Quoted(where.field));
        m_errors.push_back(m_file + ": " + (parts.empty() ? "" : parts + ": ") + problem);
    }

    void RejectUnknownKeys(const JsonNode& node, std::initializer_list<std::string_view> known, const Where& where) {
        for (const auto& [key, value] : node.items()) {
            bool found = false;
            for (auto k : known) found = found || key == k;
            if (!found) Error(where, "unknown key " + Quoted(key));
        }
    }

private:
    struct Pending {
        const JsonNode* fields;
        Object* target;
        const TypeInfo* type;
        Where where;
    };
    struct IdEntry {
        Object* target;  // null for a component whose type failed: references to it say nothing more
        std::string owner;
    };

    std::unique_ptr<GameObject> CreateNode(const JsonNode& node, const std::string& fallbackName, const std::string& parentPath) {
        Where where;
        where.object = parentPath.empty() ? fallbackName : parentPath + "/" + fallbackName;
        if (!node.is_object()) {
            Error(where, "expected an object, found " + Found(node));
            return nullptr;
        }
        std::string name = fallbackName;
        auto n = node.find("name");
        if (n == node.end()) {
            Error(where, "missing \"name\"");
        } else if (!n->is_string()) {
            Error(where, "\"name\" must be a string, found " + Found(*n));
        } else {
            name = n->get<std::string>();
        }
        return GameObject::CreateDormant(std::move(name));
    }

    void Fill(GameObject& go, const JsonNode& node) {
        Where where;
        where.object = go.Path();
        RejectUnknownKeys(node, {"name", "id", "active", "layer", "tag", "transform", "components", "children"}, where);
        if (auto id = node.find("id"); id != node.end()) RegisterId(*id, &go, where);
        if (auto active = node.find("active"); active != node.end()) {
            if (active->is_boolean()) {
                go.SetActive(active->get<bool>());
            } else {
                Error(where, "\"active\" must be true or false, found " + Found(*active));
            }
        }
        if (auto layer = node.find("layer"); layer != node.end()) ReadLayer(go, *layer, where);
        if (auto tag = node.find("tag"); tag != node.end()) {
            if (tag->is_string()) {
                go.SetTag(tag->get<std::string>());
            } else {
                Error(where, "\"tag\" must be a string, found " + Found(*tag));
            }
        }
        if (auto transform = node.find("transform"); transform != node.end()) ReadTransform(go, *transform, where);
        if (auto components = node.find("components"); components != node.end()) {
            if (components->is_array()) {
                for (const auto& c : *components) ReadComponent(go, c, where);
            } else {
                Error(where, "\"components\" must be an array, found " + Found(*components));
            }
        }
        if (auto children = node.find("children"); children != node.end()) {
            if (!children->is_array()) {
                Error(where, "\"children\" must be an array, found " + Found(*children));
                return;
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                const JsonNode& childNode = (*children)[i];
                std::unique_ptr<GameObject> child = CreateNode(childNode, "children[" + std::to_string(i) + "]", go.Path());
                if (!child) continue;
                GameObject& attached = GameObject::AttachDormant(std::move(child), &go, nullptr);
                Fill(attached, childNode);
            }
        }
    }

    void ReadLayer(GameObject& go, const JsonNode& layer, const Where& where) {
        if (layer.is_string()) {
            int number = Layers::AddOrGet(layer.get<std::string>());
            if (number < 0) {
                Error(where, "layer " + Quoted(layer.get<std::string>()) + " can't be added: all 32 layers are taken");
            } else {
                go.SetLayer(number);
            }
            return;
        }
        std::int64_t number = -1;
        if (ReadInteger(layer, number) && number >= 0 && number < 32) {
            go.SetLayer(static_cast<int>(number));
        } else {
            Error(where, "\"layer\" must be a layer name or a number 0..31, found " + Found(layer));
        }
    }

    void ReadTransform(GameObject& go, const JsonNode& node, Where where) {
        where.component = "Transform";
        if (!node.is_object()) {
            Error(where, "\"transform\" must be an object, found " + Found(node));
            return;
        }
        RejectUnknownKeys(node, {"id", "type", "fields"}, where);
        const TypeInfo* base = Reflect::Registry::Get().Find<Transform>();
        const TypeInfo* info = base;
        if (auto type = node.find("type"); type != node.end()) {
            if (!type->is_string()) {
                Error(where, "\"type\" must be a string, found " + Found(*type));
                return;
            }
            where.component = type->get<std::string>();
            info = Reflect::Registry::Get().Find(where.component);
            if (info == nullptr) {
                Error(where, "unknown component type (no type of that name is registered)");
                return;
            }
            if (!info->IsA(*base) || !info->addComponent) {
                Error(where, where.component + " is not a Transform type");
                return;
            }
            if (info != base) {
                auto* replacement = dynamic_cast<Transform*>(info->addComponent(go));
                if (replacement == nullptr) {
                    Error(where, where.component + " is not a Transform type");
                    return;
                }
                go.ReplaceTransform(*replacement);
            }
        }
        if (auto id = node.find("id"); id != node.end()) RegisterId(*id, &go.GetTransform(), where);
        if (auto fields = node.find("fields"); fields != node.end()) {
            m_pending.push_back({&*fields, &go.GetTransform(), info, where});
        }
    }

    void ReadComponent(GameObject& go, const JsonNode& node, Where where) {
        if (!node.is_object()) {
            Error(where, "a component must be an object, found " + Found(node));
            return;
        }
        auto type = node.find("type");
        if (type == node.end() || !type->is_string()) {
            Error(where, "a component needs a \"type\" string");
            return;
        }
        where.component = type->get<std::string>();
        RejectUnknownKeys(node, {"type", "id", "enabled", "fields"}, where);
        const TypeInfo* info = Reflect::Registry::Get().Find(where.component);
        std::string problem;
        if (info == nullptr) {
            problem = "unknown component type (no type of that name is registered)";
        } else if (info->role != Reflect::TypeRole::Component || !info->addComponent) {
            problem = where.component + " is not a component type that content can add";
        } else if (info->IsA(*Reflect::Registry::Get().Find<Transform>())) {
            problem = "an object has one transform; give its type in \"transform\"";
        }
        if (!problem.empty()) {
            Error(where, problem);
            if (auto id = node.find("id"); id != node.end()) RegisterId(*id, nullptr, where);
            return;
        }
        Component* component = info->addComponent(go);
        if (auto id = node.find("id"); id != node.end()) RegisterId(*id, component, where);
        if (auto enabled = node.find("enabled"); enabled != node.end()) {
            if (enabled->is_boolean()) {
                component->SetEnabled(enabled->get<bool>());
            } else {
                Error(where, "\"enabled\" must be true or false, found " + Found(*enabled));
            }
        }
        if (auto fields = node.find("fields"); fields != node.end()) m_pending.push_back({&*fields, component, info, where});
    }

    void RegisterId(const JsonNode& id, Object* target, const Where& where) {
        std::int64_t value = 0;
        if (!id.is_number_integer() || !ReadInteger(id, value)) {
            Error(where, "\"id\" must be an integer, found " + Found(id));
            return;
        }
        std::string owner = where.component.empty() ? "object " + Quoted(where.object)
                                                    : "component " + where.component + " on " + Quoted(where.object);
        auto [it, inserted] = m_ids.try_emplace(value, IdEntry{target, owner});
        if (!inserted) Error(where, "duplicate id " + std::to_string(value) + " (already used by " + it->second.owner + ")");
    }

    void SetFields(const JsonNode& fields, const TypeInfo& type, void* self, const Where& where) {
        if (!fields.is_object()) {
            Error(where, "\"fields\" must be an object, found " + Found(fields));
            return;
        }
        std::vector<std::pair<const Reflect::FieldInfo*, void*>> known;
        type.ForEachField(self, [&](const Reflect::FieldInfo& f, void* address) { known.emplace_back(&f, address); });
        for (const auto& [key, value] : fields.items()) {
            Where at = where;
            at.field = where.field.empty() ? key : where.field + "." + key;
            auto it = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first->name == key; });
            if (it == known.end()) {
                Error(at, "no such field in " + type.name);
                continue;
            }
            ReadValue(value, *it->first->type, it->second, at);
        }
    }

    void ReadValue(const JsonNode& v, const ValueType& vt, void* address, const Where& at) {
        auto expected = [&](const std::string& what) { Error(at, "expected " + what + ", found " + Found(v)); };
        switch (vt.kind) {
            case Kind::Bool:
                if (!v.is_boolean()) return expected("true or false");
                *static_cast<bool*>(address) = v.get<bool>();
                return;
            case Kind::Int: return ReadInt(v, vt, address, at);
            case Kind::Float:
                if (!v.is_number()) return expected("a number");
                *static_cast<float*>(address) = v.get<float>();
                return;
            case Kind::Double:
                if (!v.is_number()) return expected("a number");
                *static_cast<double*>(address) = v.get<double>();
                return;
            case Kind::String:
                if (!v.is_string()) return expected("a string");
                *static_cast<std::string*>(address) = v.get<std::string>();
                return;
            case Kind::Enum: return ReadEnum(v, vt, address, at);
            case Kind::Vector2: {
                float f[2];
                if (!ReadNumbers(v, 2, f)) return expected("an array of 2 numbers");
                *static_cast<Vector2*>(address) = Vector2(f[0], f[1]);
                return;
            }
            case Kind::Vector3: {
                float f[3];
                if (!ReadNumbers(v, 3, f)) return expected("an array of 3 numbers");
                *static_cast<Vector3*>(address) = Vector3(f[0], f[1], f[2]);
                return;
            }
            case Kind::Vector4: {
                float f[4];
                if (!ReadNumbers(v, 4, f)) return expected("an array of 4 numbers");
                *static_cast<Vector4*>(address) = Vector4(f[0], f[1], f[2], f[3]);
                return;
            }
            case Kind::Quaternion: {
                float f[4];
                if (ReadNumbers(v, 4, f)) {
                    *static_cast<Quaternion*>(address) = Quaternion(f[0], f[1], f[2], f[3]);
                    return;
                }
                auto euler = v.is_object() && v.size() == 1 ? v.find("euler") : v.end();
                if (v.is_object() && euler != v.end() && ReadNumbers(*euler, 3, f)) {
                    *static_cast<Quaternion*>(address) = Quaternion::Euler(f[0], f[1], f[2]);
                    return;
                }
                return expected("[x, y, z, w] or {\"euler\": [x, y, z]}");
            }
            case Kind::Color: {
                Color32 hex;
                if (v.is_string() && ParseHexColor(v.get<std::string>(), hex)) {
                    *static_cast<Color*>(address) = Color(hex);
                    return;
                }
                float f[4] = {0, 0, 0, 1};
                if (ReadNumbers(v, 4, f) || ReadNumbers(v, 3, f)) {
                    *static_cast<Color*>(address) = Color(f[0], f[1], f[2], f[3]);
                    return;
                }
                return expected("[r, g, b] or [r, g, b, a] numbers, or \"#RRGGBB\" / \"#RRGGBBAA\"");
            }
            case Kind::Color32: return ReadColor32(v, address, at);
            case Kind::List: {
                if (!v.is_array()) return expected("an array");
                vt.listResize(address, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    Where element = at;
                    element.field += "[" + std::to_string(i) + "]";
                    ReadValue(v[i], *vt.element, vt.listAt(address, i), element);
                }
                return;
            }
            case Kind::Record: {
                const TypeInfo* record = vt.Record();
                if (record == nullptr) return Error(at, "the field's record type is not registered");
                if (!v.is_object()) return expected("an object with the fields of " + record->name);
                SetFields(v, *record, address, at);
                return;
            }
            case Kind::Reference: return ReadReference(v, vt, address, at);
            case Kind::Optional:
                if (v.is_null()) {
                    vt.optionalReset(address);
                } else {
                    ReadValue(v, *vt.element, vt.optionalEnsure(address), at);
                }
                return;
            case Kind::Map: {
                if (!v.is_object()) return expected("an object of keys and values");
                vt.mapClear(address);
                for (const auto& [key, value] : v.items()) {
                    Where entry = at;
                    entry.field += "[" + Quoted(key) + "]";
                    ReadValue(value, *vt.element, vt.mapInsert(address, key), entry);
                }
                return;
            }
            case Kind::DateTime: {
                std::optional<::Engine::DateTime> date;
                if (v.is_string()) date = ::Engine::DateTime::Parse(v.get<std::string>());
                if (!date) return expected("a date such as \"2026-12-23T10:15:30Z\"");
                *static_cast<::Engine::DateTime*>(address) = *date;
                return;
            }
            case Kind::Pointer: return ReadPointer(v, vt, address, at);
        }
    }

    void ReadInt(const JsonNode& v, const ValueType& vt, void* address, const Where& at) {
        if (!v.is_number()) return Error(at, "expected an integer, found " + Found(v));
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::trunc(d) != d) return Error(at, "expected an integer, found a fraction");
        }
        const std::string range = std::string(vt.intSigned ? "" : "an unsigned ") + (vt.intSigned ? "a " : "") +
                                  std::to_string(vt.intSize * 8) + "-bit integer";
        if (vt.intSigned) {
            std::int64_t n = 0;
            const bool fits = ReadInteger(v, n) && (vt.intSize == 8 || (n >= std::numeric_limits<std::int32_t>::min() &&
                                                                        n <= std::numeric_limits<std::int32_t>::max()));
            if (!fits) return Error(at, v.dump() + " is out of range for " + range);
            if (vt.intSize == 4) {
                const auto narrow = static_cast<std::int32_t>(n);
                std::memcpy(address, &narrow, sizeof narrow);
            } else {
                std::memcpy(address, &n, sizeof n);
            }
            return;
        }
        std::uint64_t u = 0;
        bool fits = true;
        if (v.is_number_unsigned()) {
            u = v.get<std::uint64_t>();
        } else {
            std::int64_t n = -1;
            fits = ReadInteger(v, n) && n >= 0;
            u = static_cast<std::uint64_t>(n);
        }
        if (!fits || (vt.intSize == 4 && u > std::numeric_limits<std::uint32_t>::max())) {
            return Error(at, v.dump() + " is out of range for " + range);
        }
        if (vt.intSize == 4) {
            const auto narrow = static_cast<std::uint32_t>(u);
            std::memcpy(address, &narrow, sizeof narrow);
        } else {
            std::memcpy(address, &u, sizeof u);
        }
    }

    // null, or {"type": "<registered record type>", "fields": {...}}: an object of that class.
    void ReadPointer(const JsonNode& v, const ValueType& vt, void* address, const Where& at) {
        static const TypeInfo kNone;
        if (v.is_null()) {
            vt.setPointer(address, nullptr, kNone);
            return;
        }
        auto type = v.is_object() ? v.find("type") : v.end();
        if (type == v.end() || !type->is_string()) {
            return Error(at, "expected null or {\"type\": \"<registered type>\", \"fields\": {...}}, found " + Found(v));
        }
        RejectUnknownKeys(v, {"type", "fields"}, at);
        const std::string typeName = type->get<std::string>();
        const TypeInfo* info = Reflect::Registry::Get().Find(typeName);
        if (info == nullptr || !info->createRecord) {
            return Error(at, Quoted(typeName) + " is not a registered record type");
        }
        std::shared_ptr<void> object = info->createRecord();
        if (auto fields = v.find("fields"); fields != v.end()) SetFields(*fields, *info, object.get(), at);
        if (!vt.setPointer(address, object, *info)) {
            const TypeInfo* pointee = vt.Pointee();
            Error(at, typeName + " is not a " + (pointee ? pointee->name : Demangled(vt.pointee.name())));
        }
    }

    void ReadEnum(const JsonNode& v, const ValueType& vt, void* address, const Where& at) {
        const Reflect::EnumInfo& info = *vt.enumInfo;
        std::string names;
        for (const auto& e : info.values) names += (names.empty() ? "" : ", ") + e.name + " = " + std::to_string(e.value);
        const std::string enumName = info.name.empty() ? "an unregistered enum" : info.name;
        if (v.is_string()) {
            const Reflect::EnumValue* e = vt.FindEnum(v.get<std::string>());
            if (e == nullptr) return Error(at, Quoted(v.get<std::string>()) + " is not a value of " + enumName + " (" + names + ")");
            vt.setEnum(address, e->value);
            return;
        }
        std::int64_t n = 0;
        if (!v.is_number() || !ReadInteger(v, n)) {
            return Error(at, "expected a name or a value of " + enumName + ", found " + Found(v));
        }
        if (!info.flags && vt.FindEnum(n) == nullptr) {
            return Error(at, std::to_string(n) + " is not a value of " + enumName + " (" + names + ")");
        }
        vt.setEnum(address, n);
    }

    void ReadColor32(const JsonNode& v, void* address, const Where& at) {
        Color32 c;
        if (v.is_string() && ParseHexColor(v.get<std::string>(), c)) {
            *static_cast<Color32*>(address) = c;
            return;
        }
        std::int64_t bytes[4] = {0, 0, 0, 255};
        bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
        for (std::size_t i = 0; ok && i < v.size(); ++i) {
            ok = v[i].is_number() && ReadInteger(v[i], bytes[i]) && bytes[i] >= 0 && bytes[i] <= 255;
        }
        if (!ok) {
            Error(at, "expected [r, g, b] or [r, g, b, a] integers 0..255, or \"#RRGGBB\" / \"#RRGGBBAA\", found " + Found(v));
            return;
        }
        *static_cast<Color32*>(address) = Color32(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                                                  static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    }

    void ReadReference(const JsonNode& v, const ValueType& vt, void* address, const Where& at) {
        if (v.is_null()) {
            vt.setRef(address, nullptr);
            return;
        }
        auto ref = v.is_object() && v.size() == 1 ? v.find("ref") : v.end();
        auto guid = v.is_object() && v.size() == 1 ? v.find("guid") : v.end();
        Object* target = nullptr;
        if (ref != v.end()) {
            std::int64_t id = 0;
            if (!ref->is_number_integer() || !ReadInteger(*ref, id)) {
                return Error(at, "\"ref\" must be an integer id, found " + Found(*ref));
            }
            auto it = m_ids.find(id);
            if (it == m_ids.end()) return Error(at, "reference to id " + std::to_string(id) + ", which nothing in this file has");
            if (it->second.target == nullptr) return;  // its component already failed
            target = it->second.target;
        } else if (guid != v.end()) {
            if (!guid->is_string() || !IsGuid(guid->get<std::string>())) {
                return Error(at, "bad GUID " + (guid->is_string() ? Quoted(guid->get<std::string>()) : Found(*guid)) +
                                     ": expected 32 lower-case hex digits");
            }
            const std::string text = guid->get<std::string>();
            if (m_resolver == nullptr) {
                return Error(at, "GUID " + text + " can't be resolved: no asset catalogue is available to resolve it");
            }
            std::string why;
            target = m_resolver->Resolve(text, why);
            if (target == nullptr) return Error(at, "GUID " + text + " can't be resolved: " + why);
        } else {
            return Error(at, "expected null, {\"ref\": <id>} or {\"guid\": \"<32 hex digits>\"}, found " + Found(v));
        }
        std::string why;
        Object* adapted = Adapt(target, vt, why);
        if (adapted == nullptr) return Error(at, why);
        vt.setRef(address, adapted);
    }

    // An object stands for its first component of the wanted type, a component for its
    // object, and a prefab for its root.
    static Object* Adapt(Object* target, const ValueType& vt, std::string& why) {
        if (vt.accepts(target)) return target;
        if (auto* prefab = dynamic_cast<Prefab*>(target)) {
            target = &prefab->Root();
            if (vt.accepts(target)) return target;
        }
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            for (const auto& c : go->Components()) {
                if (vt.accepts(c.get())) return c.get();
            }
            why = "expected a reference to " + TargetName(vt) + ", found " + Describe(go) + ", which has no " +
                  TargetName(vt) + " component";
            return nullptr;
        }
        if (auto* c = dynamic_cast<Component*>(target); c != nullptr && vt.accepts(&c->GetGameObject())) {
            return &c->GetGameObject();
        }
        why = "expected a reference to " + TargetName(vt) + ", found " + Describe(target);
        return nullptr;
    }

    AssetResolver* m_resolver;
    std::string m_file;
    std::vector<std::string>& m_errors;
    std::unordered_map<std::int64_t, IdEntry> m_ids;
    std::vector<Pending> m_pending;
};

Loaded<Object> ContentLoader::Read(std::string_view json, std::string_view fileName, Expect expect, Scene* into) const {
    Loaded<Object> result;
    auto& errors = result.errors;
    const std::string file(fileName);
    JsonNode doc = JsonNode::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(file + ": malformed JSON " + JsonSyntaxError(json));
        return result;
    }
    if (!doc.is_object()) {
        errors.push_back(file + ": expected a JSON object with \"schema\" and \"kind\", found " + Found(doc));
        return result;
    }
    auto schema = doc.find("schema");
    std::int64_t version = 0;
    if (schema == doc.end()) {
        errors.push_back(file + ": missing \"schema\" (this build reads schema " + std::to_string(kSchemaVersion) + ")");
        return result;
    }
    if (!schema->is_number_integer() || !ReadInteger(*schema, version) || version != kSchemaVersion) {
        errors.push_back(file + ": unsupported schema " + schema->dump() + " (this build reads schema " +
                         std::to_string(kSchemaVersion) + ")");
        return result;
    }
    auto kindNode = doc.find("kind");
    const std::string kind = kindNode != doc.end() && kindNode->is_string() ? kindNode->get<std::string>() : "";
    if (kind != "prefab" && kind != "scene" && kind != "asset") {
        errors.push_back(file + ": unknown kind " + (kindNode == doc.end() ? std::string("(missing)") : kindNode->dump()) +
                         " (expected \"prefab\", \"scene\" or \"asset\")");
        return result;
    }
    const bool wanted = (expect == Expect::Prefab && kind == "prefab") || (expect == Expect::Scene && kind == "scene") ||
                        (expect == Expect::Asset && kind == "asset") ||
                        (expect == Expect::PrefabOrAsset && kind != "scene");
    if (!wanted) {
        static const char* const kExpected[] = {"a prefab", "a scene", "an asset", "a prefab or an asset"};
        errors.push_back(file + ": expected " + kExpected[static_cast<int>(expect)] + " file, found kind \"" + kind + "\"");
        return result;
    }

    Builder builder(m_resolver, fileName, errors);
    std::filesystem::path stem = std::filesystem::path(std::string(fileName)).stem();

    if (kind == "prefab") {
        builder.RejectUnknownKeys(doc, {"schema", "kind", "root"}, {});
        auto root = doc.find("root");
        if (root == doc.end()) {
            builder.Error({}, "missing \"root\": the template's root object");
            return result;
        }
        std::unique_ptr<GameObject> built = builder.BuildRoot(*root, "root");
        builder.ApplyFields();
        if (errors.empty() && built) result.value = std::make_unique<Prefab>(std::move(built));
    } else if (kind == "scene") {
        builder.RejectUnknownKeys(doc, {"schema", "kind", "objects"}, {});
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) {
            builder.Error({}, "\"objects\" must be an array of root objects");
            return result;
        }
        std::vector<std::unique_ptr<GameObject>> roots;
        for (std::size_t i = 0; i < objects->size(); ++i) {
            if (auto built = builder.BuildRoot((*objects)[i], "objects[" + std::to_string(i) + "]")) roots.push_back(std::move(built));
        }
        builder.ApplyFields();
        if (errors.empty()) {
            // Every object is in before any wakes, so each Awake sees the whole scene.
            std::vector<GameObject*> placed;
            for (auto& r : roots) placed.push_back(&GameObject::AttachDormant(std::move(r), nullptr, into));
            if (into->IsLoaded()) {
                for (GameObject* r : placed) Lifecycle::Refresh(*r);
            }
        }
    } else {
        builder.RejectUnknownKeys(doc, {"schema", "kind", "type", "name", "fields"}, {});
        std::unique_ptr<Object> asset = builder.BuildAsset(doc, stem.string());
        builder.ApplyFields();
        if (errors.empty()) result.value = std::move(asset);
    }
    result.ok = errors.empty();
    return result;
}

bool ContentLoader::ReadFile(const std::filesystem::path& file, std::string_view fileName, std::string& text,
                             std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        bool exists = std::filesystem::exists(file, ec);
        error = std::string(fileName) + (exists ? ": can't be read" : ": no such file");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

Loaded<Object> ContentLoader::Load(const std::filesystem::path& file, Expect expect, Scene* into) const {
    const std::string name = file.generic_string();
    std::string text;
    std::string error;
    if (!ReadFile(file, name, text, error)) {
        Loaded<Object> failed;
        failed.errors.push_back(error);
        return failed;
    }
    return Read(text, name, expect, into);
}

namespace {

template <class T>
Loaded<T> Downcast(Loaded<Object>&& loaded) {
    Loaded<T> out;
    out.ok = loaded.ok;
    out.errors = std::move(loaded.errors);
    out.value.reset(static_cast<T*>(loaded.value.release()));
    return out;
}

LoadResult Plain(Loaded<Object>&& loaded) { return LoadResult{loaded.ok, std::move(loaded.errors)}; }

}  // namespace

Loaded<Prefab> ContentLoader::LoadPrefab(const std::filesystem::path& file) const {
    return Downcast<Prefab>(Load(file, Expect::Prefab, nullptr));
}

LoadResult ContentLoader::LoadScene(const std::filesystem::path& file, Scene& into) const {
    return Plain(Load(file, Expect::Scene, &into));
}

Loaded<Object> ContentLoader::LoadAsset(const std::filesystem::path& file) const {
    return Load(file, Expect::Asset, nullptr);
}

Loaded<Prefab> ContentLoader::ReadPrefab(std::string_view json, std::string_view fileName) const {
    return Downcast<Prefab>(Read(json, fileName, Expect::Prefab, nullptr));
}

LoadResult ContentLoader::ReadScene(std::string_view json, std::string_view fileName, Scene& into) const {
    return Plain(Read(json, fileName, Expect::Scene, &into));
}

Loaded<Object> ContentLoader::ReadAsset(std::string_view json, std::string_view fileName) const {
    return Read(json, fileName, Expect::Asset, nullptr);
}

Loaded<Object> ContentLoader::ReadPrefabOrAsset(std::string_view json, std::string_view fileName) const {
    return Read(json, fileName, Expect::PrefabOrAsset, nullptr);
}

std::string ContentLoader::DisplayName(const std::filesystem::path& assetsDir, const std::filesystem::path& file) {
    std::filesystem::path base = assetsDir.lexically_normal();
    if (base.filename().empty()) base = base.parent_path();
    std::filesystem::path relative = file.lexically_normal().lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return (base.filename() / relative).generic_string();
}

SceneSource ContentLoader::SceneSourceFor(std::filesystem::path assetsDir, AssetResolver* resolver) {
    return [assetsDir = std::move(assetsDir), resolver](const std::string& name, Scene& into, std::string& error) {
        const std::filesystem::path dir = assetsDir.empty() ? Application::AssetsPath() : assetsDir;
        const std::filesystem::path file = dir / "scenes" / (name + ".json");
        const std::string display = DisplayName(dir, file);
        std::string text;
        if (!ReadFile(file, display, text, error)) {
            error = "Scene '" + name + "' can't be loaded: " + error;
            return false;
        }
        LoadResult result = ContentLoader(resolver).ReadScene(text, display, into);
        if (!result.ok) error = "Scene '" + name + "' can't be loaded:\n" + result.Joined();
        return result.ok;
    };
}

}  // namespace Engine
