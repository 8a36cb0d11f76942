/*
 * Turns the JSON field values of one content file into values inside registered C++ objects, and
 * gathers problems as lines of text in the caller's list. The walk over the JSON is done by the
 * shared value reader, which calls back into Report, Reference and Pointer for what is special to
 * content. Ids must be registered before the fields that refer to them are set, because a
 * reference is looked up as soon as it is met and is not retried later. SetFields holds the
 * location used in messages while the walk runs, so the callbacks depend on running inside it.
 */
#include "platform/engine/content/FieldReader.h"

#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <memory>
#include <typeindex>

namespace Engine {
namespace {

using Reflect::TypeInfo;
using Reflect::ValueType;

// Every problem is told and reading goes on; no depth limit of its own, as the parse has
// refused text deeper than kMaxJsonDepth.
constexpr Json::ValueReaderOptions kAuthoredValues{.form = Json::ValueForm::Authored,
                                                   .fields = Json::FieldMatch::Strict,
                                                   .nullKeepsValue = false,
                                                   .stopAtFirstError = false};

// Fallback name for messages when the registry has no entry: "Engine::Scene" is shown as "Scene",
// and names from other namespaces stay whole.
std::string Demangled(std::type_index type) {
    std::string name = Reflect::CppName(type);
    if (name.rfind("Engine::", 0) == 0) name.erase(0, 8);
    return name;
}

std::string TargetName(const ValueType& vt) {
    const TypeInfo* info = vt.TargetType();
    return info ? info->name : Demangled(vt.target);
}

std::string Describe(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return "object " + Json::Quoted(go->Path());
    const TypeInfo* info = Reflect::Registry::Get().TypeOf(*o);
    std::string type = info ? info->name : Demangled(typeid(*o));
    if (auto* c = dynamic_cast<Component*>(o)) {
        return "component " + type + " on " + Json::Quoted(c->GetGameObject().Path());
    }
    return "asset " + type;
}

bool IsGuid(std::string_view s) {
    if (s.size() != 32) return false;
    for (char ch : s) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    }
    return true;
}

// An object stands for its first component of the wanted type, a component for its
// object, and a prefab for its root.
Object* Adapt(Object* target, const ValueType& vt, std::string& why) {
    // An exact fit wins, so the conversions below apply only when the field can't take the target
    // itself. `why` is set only when null is returned.
    if (vt.accepts(target)) return target;
    if (auto* prefab = dynamic_cast<Prefab*>(target)) {
        // From here on the target is the root object, so the next step searches its components
        // too: a prefab given for a component field ends at the root's first component that fits.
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

}  // namespace

// The file name is copied, but `errors` is kept by reference and has to outlive this reader.
// m_reader gets this object as its hooks.
FieldReader::FieldReader(AssetResolver* resolver, std::string_view file, std::vector<std::string>& errors)
    : m_resolver(resolver), m_file(file), m_errors(errors), m_reader(kAuthoredValues, *this) {}

void FieldReader::Error(const Where& where, const std::string& problem) {
    std::string parts;
    auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
    if (!where.object.empty()) add("object " + Json::Quoted(where.object));
    if (!where.asset.empty()) add("asset " + where.asset);
    if (!where.component.empty()) add("component " + where.component);
    if (!where.field.empty()) add("field " + Json::Quoted(where.field));
    // With no part set this is just the file and the problem, so the separator after the parts is
    // added only when there are any.
    m_errors.push_back(m_file + ": " + (parts.empty() ? "" : parts + ": ") + problem);
}

void FieldReader::RejectUnknownKeys(const JsonNode& node, std::initializer_list<std::string_view> known, const Where& where) {
    for (const auto& [key, value] : node.items()) {
        bool found = false;
        for (auto k : known) found = found || key == k;
        if (!found) Error(where, "unknown key " + Json::Quoted(key));
    }
}

void FieldReader::RegisterId(const JsonNode& id, Object* target, const Where& where) {
    std::int64_t value = 0;
    if (!id.is_number_integer() || !ReadInteger(id, value)) {
        Error(where, "\"id\" must be an integer, found " + Found(id));
        return;
    }
    // The owner text is built now and stored, so that a later duplicate can name the first holder
    // of the id.
    std::string owner = where.component.empty() ? "object " + Json::Quoted(where.object)
                                                : "component " + where.component + " on " + Json::Quoted(where.object);
    // The first holder keeps the id. If object "A" took 7 and another object claims 7, the second
    // claim is reported and references to 7 still reach "A".
    auto [it, inserted] = m_ids.try_emplace(value, IdEntry{target, owner});
    if (!inserted) Error(where, "duplicate id " + std::to_string(value) + " (already used by " + it->second.owner + ")");
}

void FieldReader::SetFields(const JsonNode& fields, const TypeInfo& type, void* self, const Where& where) {
    if (!fields.is_object()) {
        Error(where, "\"fields\" must be an object, found " + Found(fields));
        return;
    }
    // Report reads the location through this pointer, so it is set just for the walk and cleared
    // before the caller's `where` can go away. The walk's result is not needed, as problems are
    // told through Report.
    m_where = &where;
    m_reader.Fields(fields, type, self);
    m_where = nullptr;
}

void FieldReader::Report(const std::string& path, std::string_view message) {
    // A copy, so the caller's location keeps its own field part. m_where must be set, which holds
    // only while SetFields is running.
    Where at = *m_where;
    at.field = path;
    Error(at, std::string(message));
}

// Works on the reader passed in and not through SetFields, which would clear m_where on its way
// out and leave Report without a location for the rest of the outer fields.
bool FieldReader::NestedFields(ValueReader& reader, const JsonNode& fields, const TypeInfo& type, void* self) {
    if (!fields.is_object()) return reader.Fail("\"fields\" must be an object, found " + Found(fields));
    return reader.Fields(fields, type, self);
}

// {"type": "<registered record type>", "fields": {...}}: an object of that class.
bool FieldReader::Pointer(ValueReader& reader, const JsonNode& v, const ValueType& vt, void* address) {
    auto type = v.is_object() ? v.find("type") : v.end();
    if (type == v.end() || !type->is_string()) {
        return reader.Expected("null or {\"type\": \"<registered type>\", \"fields\": {...}}", v);
    }
    for (const auto& [key, value] : v.items()) {
        // The result of Fail is dropped on purpose of the flow here: an extra key is reported, yet
        // the object is still built and the return value doesn't change.
        if (key != "type" && key != "fields") reader.Fail("unknown key " + Json::Quoted(key));
    }
    const std::string typeName = type->get<std::string>();
    const TypeInfo* info = Reflect::Registry::Get().Find(typeName);
    if (info == nullptr || !info->createRecord) return reader.Fail(Json::Quoted(typeName) + " is not a registered record type");
    std::shared_ptr<void> object = info->createRecord();
    bool ok = true;
    // Without "fields" the object stays as createRecord made it. When some fields fail, the object
    // is still stored below with what could be read, and only the return value tells of the
    // failure.
    if (auto fields = v.find("fields"); fields != v.end()) ok = NestedFields(reader, *fields, *info, object.get());
    if (!vt.setPointer(address, object, *info)) {
        const TypeInfo* pointee = vt.Pointee();
        return reader.Fail(typeName + " is not a " + (pointee ? pointee->name : Demangled(vt.pointee)));
    }
    return ok;
}

// null, {"ref": <id>} or {"guid": "<32 hex digits>"}.
bool FieldReader::Reference(ValueReader& reader, const JsonNode& v, const ValueType& vt, void* address) {
    if (v.is_null()) {
        vt.setRef(address, nullptr);
        return true;
    }
    // Exactly one key is allowed, so an object with both "ref" and "guid" matches neither and gets
    // the general message about the expected forms.
    auto ref = v.is_object() && v.size() == 1 ? v.find("ref") : v.end();
    auto guid = v.is_object() && v.size() == 1 ? v.find("guid") : v.end();
    Object* target = nullptr;
    if (ref != v.end()) {
        std::int64_t id = 0;
        if (!ref->is_number_integer() || !ReadInteger(*ref, id)) {
            return reader.Fail("\"ref\" must be an integer id, found " + Found(*ref));
        }
        auto it = m_ids.find(id);
        if (it == m_ids.end()) return reader.Fail("reference to id " + std::to_string(id) + ", which nothing in this file has");
        // False without a message: one component that failed gives one error, not another for each
        // reference to it.
        if (it->second.target == nullptr) return false;  // its component already failed
        target = it->second.target;
    } else if (guid != v.end()) {
        // The form is checked before the resolver is looked at, so a malformed GUID is reported as
        // such even when no resolver was given. Upper-case digits count as malformed.
        if (!guid->is_string() || !IsGuid(guid->get<std::string>())) {
            return reader.Fail("bad GUID " + (guid->is_string() ? Json::Quoted(guid->get<std::string>()) : Found(*guid)) +
                               ": expected 32 lower-case hex digits");
        }
        const std::string text = guid->get<std::string>();
        if (m_resolver == nullptr) {
            return reader.Fail("GUID " + text + " can't be resolved: no asset catalogue is available to resolve it");
        }
        std::string why;
        target = m_resolver->Resolve(text, why);
        if (target == nullptr) return reader.Fail("GUID " + text + " can't be resolved: " + why);
    } else {
        return reader.Expected("null, {\"ref\": <id>} or {\"guid\": \"<32 hex digits>\"}", v);
    }
    std::string why;
    // The field is written only after the target has been found and adapted; each failing path
    // returns before setRef and leaves the old value in place.
    Object* adapted = Adapt(target, vt, why);
    if (adapted == nullptr) return reader.Fail(why);
    vt.setRef(address, adapted);
    return true;
}

}  // namespace Engine
