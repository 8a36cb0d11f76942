/*
 * Stores type descriptions by name and by C++ type, and answers questions about a type by walking
 * its base links recursively. Each link holds only a C++ type, looked up in the registry when a
 * walk reaches it. Walks that touch an instance convert its pointer at every step, since each
 * field, property and check expects a pointer to its declaring type.
 */
#include "platform/reflect/TypeRegistry.h"

#include "platform/object/Object.h"

#include <cstdio>
#include <typeinfo>

namespace Reflect {

// Looked up on each call, so a base may register after its derived type; null while it is
// unregistered.
const TypeInfo* TypeInfo::BaseLink::Resolve() const { return Registry::Get().Find(cppType); }

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Identity is the address of the TypeInfo, so both sides must come from the registry.
    if (this == &other) return true;
    for (const auto& base : bases) {
        const TypeInfo* b = base.Resolve();
        if (b != nullptr && b->IsA(other)) return true;
    }
    return false;
}

void* TypeInfo::UpcastTo(void* self, std::type_index target) const {
    if (cppType == target) return self;
    for (const auto& base : bases) {
        // A direct base matches by its C++ type alone and need not be registered; going further up
        // needs its TypeInfo.
        if (base.cppType == target) return base.upcast(self);
        if (const TypeInfo* b = base.Resolve()) {
            if (void* p = b->UpcastTo(base.upcast(self), target)) return p;
        }
    }
    return nullptr;
}

std::string TypeInfo::QualifiedName() const { return assembly.empty() ? name : name + ", " + assembly; }

void TypeInfo::CheckContent(const void* self, ContentProblems& problems) const {
    for (const auto& base : bases) {
        // The cast only fits the signature of upcast; the check receives a const pointer again.
        if (const TypeInfo* b = base.Resolve()) b->CheckContent(base.upcast(const_cast<void*>(self)), problems);
    }
    if (check) check(self, problems);
}

void TypeInfo::ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& visit) const {
    for (const auto& base : bases) {
        if (const TypeInfo* b = base.Resolve()) b->ForEachField(base.upcast(self), visit);
    }
    // Nothing is filtered by name, so a field that repeats a base's name is visited as well as the
    // base's.
    for (const auto& field : fields) visit(field, field.address(self));
}

void TypeInfo::ForEachProperty(void* self, const std::function<void(const PropertyInfo&, void*)>& visit) const {
    for (const auto& base : bases) {
        if (const TypeInfo* b = base.Resolve()) b->ForEachProperty(base.upcast(self), visit);
    }
    for (const auto& property : properties) visit(property, self);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Own fields come first, so they hide a base field of the same name; among bases, the first
    // registered link wins.
    for (const auto& field : fields) {
        if (field.name == fieldName) return &field;
    }
    for (const auto& base : bases) {
        if (const TypeInfo* b = base.Resolve()) {
            if (const FieldInfo* f = b->FindField(fieldName)) return f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& method : methods) {
        if (method.name == methodName) return &method;
    }
    for (const auto& base : bases) {
        if (const TypeInfo* b = base.Resolve()) {
            if (const MethodInfo* m = b->FindMethod(methodName)) return m;
        }
    }
    return nullptr;
}

Registry& Registry::Get() {
    // Built on first use, so registrations in other files' static initialisers find it ready
    // whatever their order.
    static Registry registry;
    return registry;
}

TypeInfo& Registry::Add(std::string name, std::type_index cppType) {
    // Two registrations under one name would make content silently pick the later one.
    if (m_byName.count(name) != 0) std::fprintf(stderr, "type '%s' is registered twice; the later one wins\n", name.c_str());
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = cppType;
    // Taken before the pointer moves into the map; the heap object stays put when the map
    // rehashes, so callers can keep filling it.
    TypeInfo& ref = *info;
    m_byName[std::move(name)] = std::move(info);
    m_byType[cppType] = &ref;
    return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index cppType) const {
    auto it = m_byType.find(cppType);
    return it == m_byType.end() ? nullptr : it->second;
}

// Object is polymorphic, so typeid gives the dynamic class. The match is exact: an unregistered
// subclass of a registered type gives null.
const TypeInfo* Registry::TypeOf(const Engine::Object& object) const { return Find(std::type_index(typeid(object))); }

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(m_byName.size());
    // Hash map order, so callers needing a stable order must sort.
    for (const auto& [name, info] : m_byName) all.push_back(info.get());
    return all;
}

}  // namespace Reflect
