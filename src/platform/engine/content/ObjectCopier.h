#pragma once
// Copies of scene objects and templates: Engine::Instantiate. Main thread only.
//
// The copy has the original's names, active flags, layers, tags and transforms (local values),
// and every component of a registered type with every serialized field copied: lists and
// records deeply, references to objects or components inside the copied tree remapped to
// their copies, references outside kept. Components of unregistered types are left out, with
// an error in the log; so are components and children marked for destruction this frame.
// The copy is built dormant, then placed (under `parent`, else at the root of the active
// scene) and woken in one go, so each copied component's Awake sees all its fields set.
// Under a template parent (no scene) the copy stays dormant.

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <concepts>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Reflect {
class TypeInfo;
}

namespace Engine {

class Transform;

class ObjectCopier {
public:
    using CopyMap = std::unordered_map<const Object*, Object*>;

    struct Placement {
        Transform* parent = nullptr;
        bool worldSpace = false;  // keep the original's world pose instead of its local values
        bool posed = false;       // place at `position` and `rotation` (world) instead
        Vector3 position;
        Quaternion rotation;
    };

    // A dormant copy (no scene, nothing called); `map`, when given, receives original -> copy
    // for every object and component copied.
    static std::unique_ptr<GameObject> CopyDormant(const GameObject& original, CopyMap* map = nullptr);

    // Copies, places and wakes. Null (with a logged error) when there is nowhere to put it:
    // no parent and no current runtime.
    static GameObject* Instantiate(const GameObject& original, const Placement& placement);
    // Copies the component's whole object; returns the copy of the component. Null, copying
    // nothing, when the component's type is not registered.
    static Component* Instantiate(const Component& original, const Placement& placement);
    // A new object of the registered record class `type` holding a deep copy of `from`'s fields
    // (references kept as they are); null when the class cannot be created.
    static std::shared_ptr<void> CopyRecord(const Reflect::TypeInfo& type, const void* from);

private:
    struct FieldCopy;  // a component and its copy; fields are copied once the whole tree exists
    static void CopyTree(const GameObject& original, GameObject& copy, CopyMap& map, std::vector<FieldCopy>& pending);
    static GameObject* Place(std::unique_ptr<GameObject> copy, const GameObject& original, const Placement& placement);
};

GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool instantiateInWorldSpace = false);
// Placed at a world position and rotation, under `parent` when given.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
    requires std::derived_from<T, Component>
T* Instantiate(const T& component, Transform* parent = nullptr, bool instantiateInWorldSpace = false) {
    return static_cast<T*>(ObjectCopier::Instantiate(component, ObjectCopier::Placement{parent, instantiateInWorldSpace}));
}

template <class T>
    requires std::derived_from<T, Component>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(
        ObjectCopier::Instantiate(component, ObjectCopier::Placement{parent, false, true, position, rotation}));
}

}  // namespace Engine
