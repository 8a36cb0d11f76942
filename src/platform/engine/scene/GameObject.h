#pragma once
// A scene object: a name, an own active flag, a layer, a transform (always its first
// component), further components, and children it owns. Roots are owned by their scene;
// an object with no scene is a dormant template (a prefab asset) that is never called.
// Main thread only. Development builds refuse moving children the lifecycle is walking (Lifecycle.h).

#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class Transform;

// Layers by name; "Default" is layer 0, "UI" 5 and "UI3D" 8. Content may name new layers, which get
// the next free number.
class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static int AddOrGet(std::string_view name);     // -1 when all 32 are taken
    static std::string_view LayerToName(int layer);
};

class GameObject : public Object {
public:
    // A new object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A new object at the root of `scene`; it wakes at once when the scene is loaded.
    static GameObject* Create(std::string name, Scene& scene);
    // A new dormant object owned by the caller (templates, tests).
    static std::unique_ptr<GameObject> CreateDormant(std::string name);

    ~GameObject() override;

    Transform& GetTransform() const { return *m_transform; }
    Scene* GetScene() const { return m_scene; }
    bool IsLive() const;  // in a loaded scene, so the engine calls its components

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    // Components, in the order they were added; the transform is first.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component, unsigned updateFlags);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Hierarchy (also reachable through the transform).
    GameObject* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    // Keeps the world pose when `worldPositionStays`, else the local values.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::string Path() const;  // "Root/Child/Leaf"
    bool IsDestroying() const { return m_destroying; }

private:
    friend class Lifecycle;
    friend class Scene;
    friend class Runtime;
    friend class Scenes;
    friend class Transform;
    friend class ContentLoader;
    friend class ObjectCopier;

    explicit GameObject(std::string name);
    // Content building (loader, copier): a dormant root (no parent, no scene) becomes the last
    // child of `parent`, or a root of `scene` when parent is null, with no call made. The
    // builder wakes it with Lifecycle::Refresh once the whole subtree is complete.
    static GameObject& AttachDormant(std::unique_ptr<GameObject> root, GameObject* parent, Scene* scene);
    // Puts `replacement` (a Transform subtype already added to this dormant object) in the
    // plain transform's place.
    void ReplaceTransform(Transform& replacement);
    void AttachComponent(Component* component, unsigned updateFlags);
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
    Transform* m_transform = nullptr;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
#if SANDART_DEV_TOOLS
    int m_childWalks = 0;  // lifecycle walks of m_children under way (Lifecycle::Walk)
#endif
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    T* raw = component.get();
    AddComponent(std::move(component), UpdateFlagsOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : m_children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g != nullptr; g = g->m_parent) {
        if (!includeInactive && !g->m_activeInHierarchy) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace Engine
