/*
 * Turns live objects into the JSON that ContentLoader reads. A Writer walks the object tree, and
 * the type registry supplies the fields of each component, whose values are written recursively by
 * kind. Prefabs and scenes are walked twice: NoteReferences must run before ObjectNode, because an
 * object may be written before the field that refers to it, and an "id" goes only to objects that
 * are referred to. Targets without an id are written by guid if the resolver has one, otherwise as
 * null.
 */
#include "platform/engine/content/ContentWriter.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/DateTime.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
namespace {

using Out = nlohmann::ordered_json;
using Reflect::Kind;
using Reflect::TypeInfo;
using Reflect::ValueType;

// The shortest decimal that reads back as the same float, so 0.1f is written as 0.1. Read
// back with from_chars, which, unlike strtod, keeps to '.' under any locale.
double Shortest(float f) {
    // Widening 0.1f straight to double would write 0.10000000149011612; going through the text
    // "0.1" gives the double nearest to 0.1 instead. The shortest form of a float is well under 32
    // characters, so the buffer can't run out.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double shortest = 0.0;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

// Copies the bytes out, so the untyped address need not be aligned for T or hold an object
// declared as T.
template <class T>
T ReadAs(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// intSize is taken as 8 or else 4. Signedness matters too: the same four bytes are 4294967295
// unsigned and -1 signed.
Out IntValue(const ValueType& vt, const void* address) {
    if (vt.intSigned) {
        return vt.intSize == 8 ? Out(ReadAs<std::int64_t>(address)) : Out(ReadAs<std::int32_t>(address));
    }
    return vt.intSize == 8 ? Out(ReadAs<std::uint64_t>(address)) : Out(ReadAs<std::uint32_t>(address));
}

// Non-ASCII text stays as UTF-8, and bytes that are not valid UTF-8 become U+FFFD, where the
// default handler would throw.
std::string Dump(const Out& doc) { return doc.dump(2, ' ', false, Out::error_handler_t::replace) + "\n"; }

// Two walks over the same tree: the first only notes what is referenced, so the second can
// give those objects and components ids where they are written.
class Writer {
public:
    explicit Writer(const AssetResolver* guids) : m_guids(guids) {}

    // First walk: note every referenced object; then number the noted ones in tree order.
    void NoteReferences(const std::vector<const GameObject*>& roots) {
        // The nodes built in this pass are thrown away; it runs for its calls to Reference.
        // Numbering waits until all roots are walked, because a later root may refer to an object
        // in an earlier one.
        m_noting = true;
        for (const GameObject* root : roots) ObjectNode(*root);
        m_noting = false;
        for (const GameObject* root : roots) Number(*root);
    }

    // Writes one object and, recursively, its children. An active object, layer 0 and the tag
    // "Untagged" count as defaults and are left out. Both passes run this same code, so each
    // reference that gets written has been noted first.
    Out ObjectNode(const GameObject& go) {
        Out node = Out::object();
        node["name"] = go.Name();
        AddId(node, go);
        if (!go.ActiveSelf()) node["active"] = false;
        if (go.Layer() != 0) {
            std::string_view layer = Layers::LayerToName(go.Layer());
            // A layer without a name is written by its number, so the value is not lost.
            node["layer"] = layer.empty() ? Out(go.Layer()) : Out(std::string(layer));
        }
        if (go.Tag() != "Untagged") node["tag"] = go.Tag();

        const Transform& transform = go.GetTransform();
        const TypeInfo* plain = Reflect::Registry::Get().Find<Transform>();
        const TypeInfo* transformType = Reflect::Registry::Get().TypeOf(transform);
        Out t = Out::object();
        AddId(t, transform);
        // Named only when the registered type is not plain Transform; an unregistered one falls
        // back to Transform's own fields.
        if (transformType != nullptr && transformType != plain) t["type"] = transformType->name;
        const TypeInfo& fieldsOf = transformType ? *transformType : *plain;
        // The registry works on mutable addresses, hence the cast; the writer only reads through
        // them.
        t["fields"] = Fields(fieldsOf, fieldsOf.fromObject(const_cast<Transform*>(&transform)));
        node["transform"] = std::move(t);

        Out components = Out::array();
        // Index 0 is the transform, already written above under its own key.
        for (std::size_t i = 1; i < go.Components().size(); ++i) {
            Component& c = *go.Components()[i];
            if (c.IsDestroying()) continue;
            const TypeInfo* type = Reflect::Registry::Get().TypeOf(c);
            if (type == nullptr) {
                // Logged in the writing pass alone, or the same component would be reported twice.
                if (!m_noting) Debug::LogError("ContentWriter: a component on \"{}\" of an unregistered type is left out", go.Path());
                continue;
            }
            Out entry = Out::object();
            entry["type"] = type->name;
            AddId(entry, c);
            if (!c.Enabled()) entry["enabled"] = false;
            entry["fields"] = Fields(*type, type->fromObject(&c));
            components.push_back(std::move(entry));
        }
        if (!components.empty()) node["components"] = std::move(components);

        Out children = Out::array();
        for (const auto& child : go.Children()) {
            if (!child->IsDestroying()) children.push_back(ObjectNode(*child));
        }
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }

    // `self` must be the address of an object of exactly this type, as fromObject gives it, since
    // the field addresses are derived from it.
    Out Fields(const TypeInfo& type, void* self) {
        Out fields = Out::object();
        type.ForEachField(self, [&](const Reflect::FieldInfo& f, void* address) { fields[f.name] = Value(*f.type, address); });
        return fields;
    }

private:
    // Gives ids from 1 in the order object, its components, its children. If just one component of
    // the root and one child are referred to, they get 1 and 2. A noted target outside the tree is
    // not reached here, so it gets no id.
    void Number(const GameObject& go) {
        auto number = [&](const Object& o) {
            if (m_referenced.count(&o) != 0) m_ids.emplace(&o, static_cast<int>(m_ids.size()) + 1);
        };
        number(go);
        for (const auto& c : go.Components()) number(*c);
        for (const auto& child : go.Children()) Number(*child);
    }

    // m_ids is still empty during the noting pass, so ids appear in the second walk only.
    void AddId(Out& node, const Object& o) const {
        if (auto it = m_ids.find(&o); it != m_ids.end()) node["id"] = it->second;
    }

    // The casts rely on `vt` describing what really lies at `address`. Lists, maps, records and
    // pointees recurse through here, so references nested inside them are noted too.
    Out Value(const ValueType& vt, void* address) {
        switch (vt.kind) {
            case Kind::Bool: return *static_cast<const bool*>(address);
            case Kind::Int: return IntValue(vt, address);
            case Kind::Float: return Shortest(*static_cast<const float*>(address));
            case Kind::Double: return *static_cast<const double*>(address);
            case Kind::String: return *static_cast<const std::string*>(address);
            case Kind::Enum: {
                const std::int64_t value = vt.getEnum(address);
                // A value that matches no registered name is written as its number.
                if (const Reflect::EnumValue* e = vt.FindEnum(value)) return e->name;
                return value;
            }
            case Kind::Vector2: {
                const auto& v = *static_cast<const Vector2*>(address);
                return Out::array({Shortest(v.x), Shortest(v.y)});
            }
            case Kind::Vector3: {
                const auto& v = *static_cast<const Vector3*>(address);
                return Out::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)});
            }
            case Kind::Vector4: {
                const auto& v = *static_cast<const Vector4*>(address);
                return Out::array({Shortest(v.x), Shortest(v.y), Shortest(v.z), Shortest(v.w)});
            }
            case Kind::Quaternion: {
                const auto& q = *static_cast<const Quaternion*>(address);
                return Out::array({Shortest(q.x), Shortest(q.y), Shortest(q.z), Shortest(q.w)});
            }
            case Kind::Color: {
                const auto& c = *static_cast<const Color*>(address);
                return Out::array({Shortest(c.r), Shortest(c.g), Shortest(c.b), Shortest(c.a)});
            }
            case Kind::Color32: {
                const auto& c = *static_cast<const Color32*>(address);
                return Out::array({int{c.r}, int{c.g}, int{c.b}, int{c.a}});
            }
            case Kind::List: {
                Out list = Out::array();
                const std::size_t count = vt.listSize(address);
                for (std::size_t i = 0; i < count; ++i) list.push_back(Value(*vt.element, vt.listAt(address, i)));
                return list;
            }
            case Kind::Record:
                if (const TypeInfo* record = vt.Record()) return Fields(*record, address);
                if (!m_noting) Debug::LogError("ContentWriter: a field of an unregistered record type is written as null");
                return nullptr;
            case Kind::Reference: return Reference(vt.getRef(address));
            case Kind::Optional: {
                const void* held = vt.optionalGet(address);
                return held ? Value(*vt.element, const_cast<void*>(held)) : Out(nullptr);
            }
            case Kind::Map: {
                Out map = Out::object();
                vt.mapForEach(address, [&](const std::string& key, const void* value) {
                    map[key] = Value(*vt.element, const_cast<void*>(value));
                });
                return map;
            }
            case Kind::DateTime: return static_cast<const Engine::DateTime*>(address)->ToString();
            case Kind::Wrapped: {
                Out wrapped = Out::object();
                wrapped["Value"] = Value(*vt.element, const_cast<void*>(vt.wrappedGet(address)));
                wrapped["HasValue"] = true;
                return wrapped;
            }
            case Kind::Pointer: {
                // The pointee is written in place, not by id: two pointers to one object write it
                // twice, and a chain of pointers must not lead back to itself.
                auto [object, type] = vt.getPointer(address);
                if (object == nullptr) return nullptr;
                const TypeInfo* info = Reflect::Registry::Get().Find(type);
                if (info == nullptr) {
                    if (!m_noting) Debug::LogError("ContentWriter: a pointer to an unregistered class is written as null");
                    return nullptr;
                }
                Out node = Out::object();
                node["type"] = info->name;
                node["fields"] = Fields(*info, const_cast<void*>(object));
                return node;
            }
        }
        return nullptr;
    }

    Out Reference(const Object* target) {
        if (target == nullptr) return nullptr;
        if (m_noting) {
            m_referenced.insert(target);
            return nullptr;
        }
        // An id comes before a guid, so a target in this tree links to its copy in the same file.
        // The nested braces make an object: id 3 gives {"ref": 3}.
        if (auto it = m_ids.find(target); it != m_ids.end()) return Out{{"ref", it->second}};
        if (m_guids != nullptr) {
            if (std::string guid = m_guids->GuidOf(*target); !guid.empty()) return Out{{"guid", guid}};
        }
        return nullptr;
    }

    const AssetResolver* m_guids;
    bool m_noting = false;
    std::unordered_set<const Object*> m_referenced;
    std::unordered_map<const Object*, int> m_ids;
};

Out Header(const char* kind) {
    Out doc = Out::object();
    doc["schema"] = ContentLoader::kSchemaVersion;
    doc["kind"] = kind;
    return doc;
}

}  // namespace

std::string ContentWriter::WritePrefab(const GameObject& root) const {
    Writer writer(m_guids);
    writer.NoteReferences({&root});
    Out doc = Header("prefab");
    doc["root"] = writer.ObjectNode(root);
    return Dump(doc);
}

std::string ContentWriter::WriteScene(const Scene& scene) const {
    // One writer for all roots, so references between roots keep their ids.
    Writer writer(m_guids);
    const std::vector<GameObject*> found = scene.GetRootGameObjects();
    const std::vector<const GameObject*> roots(found.begin(), found.end());
    writer.NoteReferences(roots);
    Out doc = Header("scene");
    // Set before the loop so that a scene without roots still gets an empty "objects" array.
    doc["objects"] = Out::array();
    for (const GameObject* root : roots) doc["objects"].push_back(writer.ObjectNode(*root));
    return Dump(doc);
}

std::optional<std::string> ContentWriter::WriteAsset(const Object& asset) const {
    const TypeInfo* type = Reflect::Registry::Get().TypeOf(asset);
    // The loader takes assets only of a type with this role, so anything else would give a file it
    // refuses.
    if (type == nullptr || type->role != Reflect::TypeRole::Asset) {
        Debug::LogError("ContentWriter: \"{}\" is not of a registered asset type", asset.Name());
        return std::nullopt;
    }
    // No noting pass runs here, so there are no ids: a reference in an asset, even to itself,
    // becomes a guid or null.
    Writer writer(m_guids);
    Out doc = Header("asset");
    doc["type"] = type->name;
    doc["fields"] = writer.Fields(*type, type->fromObject(const_cast<Object*>(&asset)));
    return Dump(doc);
}

}  // namespace Engine
