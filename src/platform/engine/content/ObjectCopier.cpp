/*
 * Duplicates a tree of scene objects in two passes and then places the result. CopyTree first
 * creates the objects and components, noting each pair in a map from original to copy and in a
 * list of pending field copies. CopyDormant then works through that list, so that a reference can
 * be translated through the finished map whichever way it points in the tree. Place attaches the
 * copy to a parent or to the active scene, sets its pose and wakes it last. CopyRecord uses the
 * same field copying for a single record, with an empty map.
 */
#include "platform/engine/content/ObjectCopier.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/DateTime.h"
#include "platform/reflect/TypeRegistry.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

using Reflect::Kind;
using Reflect::TypeInfo;
using Reflect::ValueType;

// typeid on a reference gives the object's dynamic class, so a derived component is logged under
// its own name.
std::string TypeNameOf(const Object& o) { return Reflect::CppName(typeid(o)); }

// A component the copier can recreate: its exact class is registered and can be added.
const TypeInfo* CopyableType(const Component& c) {
    const TypeInfo* info = Reflect::Registry::Get().TypeOf(c);
    return info != nullptr && info->addComponent ? info : nullptr;
}

// The addresses point into `self`, so the list is good only while that object stays alive and in
// place. Having it as a list lets CopyFields step through two objects side by side.
std::vector<std::pair<const ValueType*, void*>> FieldsOf(const TypeInfo& type, void* self) {
    std::vector<std::pair<const ValueType*, void*>> fields;
    type.ForEachField(self, [&](const Reflect::FieldInfo& f, void* address) { fields.emplace_back(f.type, address); });
    return fields;
}

void CopyValue(const ValueType& vt, void* from, void* to, const ObjectCopier::CopyMap& map);

// Both are of `type`, so the same registry walk lists their fields in the same order.
void CopyFields(const TypeInfo& type, void* from, void* to, const ObjectCopier::CopyMap& map) {
    const auto source = FieldsOf(type, from);
    const auto target = FieldsOf(type, to);
    for (std::size_t i = 0; i < source.size(); ++i) CopyValue(*source[i].first, source[i].second, target[i].second, map);
}

// A pointed-to record is copied too, as its own class, so the copies share nothing.
void CopyPointer(const ValueType& vt, void* from, void* to, const ObjectCopier::CopyMap& map) {
    // An empty type to pass along with a null pointer, where there is no class to name.
    static const TypeInfo kNone;
    auto [object, type] = vt.getPointer(from);
    if (object == nullptr) {
        vt.setPointer(to, nullptr, kNone);
        return;
    }
    const TypeInfo* info = Reflect::Registry::Get().Find(type);
    if (info == nullptr || !info->createRecord) {
        Debug::LogError("Instantiate: a pointer field holds an unregistered class; the copy's is left empty");
        vt.setPointer(to, nullptr, kNone);
        return;
    }
    // No note is kept of records already copied: two fields that share one record end up with a
    // separate copy each. References inside the record still go through `map`.
    std::shared_ptr<void> copy = info->createRecord();
    CopyFields(*info, const_cast<void*>(object), copy.get(), map);
    vt.setPointer(to, copy, *info);
}

// Lists, maps, optionals and wrapped values recurse with the same map, so a reference inside a
// list of records is remapped just like one held directly by a component.
void CopyValue(const ValueType& vt, void* from, void* to, const ObjectCopier::CopyMap& map) {
    switch (vt.kind) {
        case Kind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); return;
        // intSize is the width in bytes: a 2-byte field copies 2 bytes and leaves its neighbours
        // alone.
        case Kind::Int: std::memcpy(to, from, static_cast<std::size_t>(vt.intSize)); return;
        case Kind::Float: *static_cast<float*>(to) = *static_cast<const float*>(from); return;
        case Kind::Double: *static_cast<double*>(to) = *static_cast<const double*>(from); return;
        case Kind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); return;
        case Kind::Enum: vt.setEnum(to, vt.getEnum(from)); return;
        case Kind::Vector2: *static_cast<Vector2*>(to) = *static_cast<const Vector2*>(from); return;
        case Kind::Vector3: *static_cast<Vector3*>(to) = *static_cast<const Vector3*>(from); return;
        case Kind::Vector4: *static_cast<Vector4*>(to) = *static_cast<const Vector4*>(from); return;
        case Kind::Quaternion: *static_cast<Quaternion*>(to) = *static_cast<const Quaternion*>(from); return;
        case Kind::Color: *static_cast<Color*>(to) = *static_cast<const Color*>(from); return;
        case Kind::Color32: *static_cast<Color32*>(to) = *static_cast<const Color32*>(from); return;
        case Kind::List: {
            const std::size_t count = vt.listSize(from);
            // Resized first so that each slot exists before it is filled. A target whose
            // constructor made 5 elements is cut to 3 when the source has 3.
            vt.listResize(to, count);
            for (std::size_t i = 0; i < count; ++i) CopyValue(*vt.element, vt.listAt(from, i), vt.listAt(to, i), map);
            return;
        }
        case Kind::Record:
            if (const TypeInfo* record = vt.Record()) {
                CopyFields(*record, from, to, map);
            } else {
                Debug::LogError("Instantiate: a field of an unregistered record type is left at its default");
            }
            return;
        case Kind::Reference: {
            Object* target = vt.getRef(from);
            // A target missing from the map keeps its original pointer. That covers objects
            // outside the tree and also components inside it that CopyTree skipped.
            if (auto it = map.find(target); target != nullptr && it != map.end()) target = it->second;
            vt.setRef(to, target);
            return;
        }
        case Kind::Optional:
            if (const void* held = vt.optionalGet(from)) {
                CopyValue(*vt.element, const_cast<void*>(held), vt.optionalEnsure(to), map);
            } else {
                // The new object's constructor may have put a value here, so an empty source has
                // to clear it.
                vt.optionalReset(to);
            }
            return;
        case Kind::Map:
            // Cleared first, or entries made by the constructor that the source lacks would
            // survive in the copy.
            vt.mapClear(to);
            vt.mapForEach(from, [&](const std::string& key, const void* value) {
                CopyValue(*vt.element, const_cast<void*>(value), vt.mapInsert(to, key), map);
            });
            return;
        case Kind::DateTime: *static_cast<Engine::DateTime*>(to) = *static_cast<const Engine::DateTime*>(from); return;
        case Kind::Pointer: return CopyPointer(vt, from, to, map);
        case Kind::Wrapped:
            // The inner value is filled inside the callback, at the address wrappedSet hands over.
            // Nothing here can refuse the value, so the callback returns true.
            vt.wrappedSet(to, [&](void* value) {
                CopyValue(*vt.element, const_cast<void*>(vt.wrappedGet(from)), value, map);
                return true;
            });
            return;
    }
}

}  // namespace

// `type` is the class whose fields are walked on both sides. For a transform of an unregistered
// subtype it is plain Transform, not the object's own class.
struct ObjectCopier::FieldCopy {
    Component* original;
    Component* copy;
    const TypeInfo* type;
};

void ObjectCopier::CopyTree(const GameObject& original, GameObject& copy, CopyMap& map, std::vector<FieldCopy>& pending) {
    // The transform: a registered subtype is recreated; an unregistered one passes on the Transform fields.
    const TypeInfo* plain = Reflect::Registry::Get().Find<Transform>();
    const TypeInfo* transformType = CopyableType(original.GetTransform());
    // Done before the map and the pending list take the copy's transform, so that both hold the
    // one that stays. A plain Transform needs no replacing, because the new object already has
    // one.
    if (transformType != nullptr && transformType != plain) {
        copy.ReplaceTransform(static_cast<Transform&>(*transformType->addComponent(copy)));
    }
    copy.SetActive(original.ActiveSelf());
    copy.SetLayer(original.Layer());
    copy.SetTag(original.Tag());
    map[&original] = &copy;
    map[&original.GetTransform()] = &copy.GetTransform();
    pending.push_back({&original.GetTransform(), &copy.GetTransform(), transformType ? transformType : plain});

    const auto& components = original.Components();
    // Starts at 1 because the component at 0 is the transform, handled above; including it would
    // add a second one.
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying()) continue;  // gone at the end of this frame
        const TypeInfo* type = CopyableType(*c);
        if (type == nullptr) {
            Debug::LogError("Instantiate: {} on \"{}\" is not copied: its type is not registered", TypeNameOf(*c),
                            original.Path());
            continue;
        }
        // Components are added in the original's order, which keeps searches for the first
        // component of a type giving the matching one. Only the enabled flag is set now; the
        // fields wait in `pending`.
        Component* made = type->addComponent(copy);
        made->SetEnabled(c->Enabled());
        map[c] = made;
        pending.push_back({c, made, type});
    }
    for (const auto& child : original.Children()) {
        if (child->IsDestroying()) continue;
        // The child is attached before its own subtree is copied, with no scene, so the whole tree
        // stays dormant while it grows.
        GameObject& made = GameObject::AttachDormant(GameObject::CreateDormant(child->Name()), &copy, nullptr);
        CopyTree(*child, made, map, pending);
    }
}

std::unique_ptr<GameObject> ObjectCopier::CopyDormant(const GameObject& original, CopyMap* mapOut) {
    CopyMap map;
    std::vector<FieldCopy> pending;
    std::unique_ptr<GameObject> root = GameObject::CreateDormant(original.Name());
    CopyTree(original, *root, map, pending);
    // Every copy exists now, so references into the tree find their counterparts.
    for (const auto& p : pending) {
        // The list holds Component pointers, and fromObject turns each into the address the field
        // walk of that type works from.
        CopyFields(*p.type, p.type->fromObject(p.original), p.type->fromObject(p.copy), map);
    }
    // Moved out last, as the field copies above still read it.
    if (mapOut != nullptr) *mapOut = std::move(map);
    return root;
}

GameObject* ObjectCopier::Place(std::unique_ptr<GameObject> copy, const GameObject& original, const Placement& placement) {
    GameObject* parent = placement.parent ? &placement.parent->GetGameObject() : nullptr;
    Scene* scene = nullptr;
    // The active scene is needed only without a parent. On the early return the unique_ptr still
    // owns the copy and destroys it.
    if (parent == nullptr) {
        if (!Runtime::HasCurrent()) {
            Debug::LogError("Instantiate: \"{}\" has nowhere to go: no parent was given and no runtime is running",
                            original.Path());
            return nullptr;
        }
        scene = &Runtime::Current().ActiveScene();
    }
    GameObject& placed = GameObject::AttachDormant(std::move(copy), parent, scene);
    Transform& t = placed.GetTransform();
    // An explicit pose wins over worldSpace and leaves the copied local scale as it is. With
    // neither flag the copied local values stand, now relative to the new parent.
    if (placement.posed) {
        t.SetPosition(placement.position);
        t.SetRotation(placement.rotation);
    } else if (placement.worldSpace) {
        const Transform& from = original.GetTransform();
        t.SetPosition(from.Position());
        t.SetRotation(from.Rotation());
        const Vector3 world = from.LossyScale();
        const Vector3 parentScale = parent ? parent->GetTransform().LossyScale() : Vector3::One;
        // World scale is divided by the parent's to get the local one: 6 under a parent of 2 gives
        // 3. For a parent scale of 0 the world value is used undivided, which avoids infinity or
        // NaN.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        t.SetLocalScale(Vector3(safeDiv(world.x, parentScale.x), safeDiv(world.y, parentScale.y),
                                safeDiv(world.z, parentScale.z)));
    }
    // Placed whole, then woken once: every Awake sees the copy complete.
    if (placed.IsLive()) Lifecycle::Refresh(placed);
    return &placed;
}

std::shared_ptr<void> ObjectCopier::CopyRecord(const TypeInfo& type, const void* from) {
    if (!type.createRecord) return nullptr;
    std::shared_ptr<void> copy = type.createRecord();
    // `from` is only read; the cast is there because the field walk takes a non-const address. It
    // must point to an object of exactly this `type`.
    CopyFields(type, const_cast<void*>(from), copy.get(), CopyMap());
    return copy;
}

GameObject* ObjectCopier::Instantiate(const GameObject& original, const Placement& placement) {
    // What is marked for destruction is not copied; a whole object so marked gives nothing.
    if (original.IsDestroying()) {
        Debug::LogError("Instantiate: \"{}\" is being destroyed", original.Path());
        return nullptr;
    }
    // The copy is finished before it is attached, so even a parent inside the original's own tree
    // can't make the copy contain itself.
    return Place(CopyDormant(original), original, placement);
}

Component* ObjectCopier::Instantiate(const Component& original, const Placement& placement) {
    // A transform passes even when its type is unregistered, because CopyTree maps the transform
    // of each object it copies.
    if (CopyableType(original) == nullptr && dynamic_cast<const Transform*>(&original) == nullptr) {
        Debug::LogError("Instantiate: {} on \"{}\" can't be copied: its type is not registered", TypeNameOf(original),
                        original.GetGameObject().Path());
        return nullptr;
    }
    if (original.IsDestroying()) {
        // Also when its whole object is: destruction marks every component.
        Debug::LogError("Instantiate: the component on \"{}\" is being destroyed", original.GetGameObject().Path());
        return nullptr;
    }
    CopyMap map;
    const GameObject& object = original.GetGameObject();
    if (Place(CopyDormant(object, &map), object, placement) == nullptr) return nullptr;
    // at() would throw for a missing key. The two checks above rule out the cases in which
    // CopyTree skips a component, so the entry exists.
    return static_cast<Component*>(map.at(&original));
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    return ObjectCopier::Instantiate(original, ObjectCopier::Placement{parent, instantiateInWorldSpace});
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // The false is worldSpace and the true is posed, so the given position and rotation are used
    // and the original's world pose is not.
    return ObjectCopier::Instantiate(original, ObjectCopier::Placement{parent, false, true, position, rotation});
}

}  // namespace Engine
