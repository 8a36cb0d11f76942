/*
 * Builds and edits the tree of scene objects and keeps the table of layer names. A parent owns its
 * children and a scene owns its roots, while each object also stores its scene and its
 * active-in-hierarchy flag, which must be spread down the subtree after a move. Edits therefore
 * link the object first, then update those stored values, and call Lifecycle::Refresh last, so
 * that callbacks meet a consistent tree. Templates have no scene and are never live.
 */
#include "platform/engine/scene/GameObject.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

// One table for the whole program, built on first use. An empty string marks a free slot.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "UI3D";  // models shown inside the UI: kept out of the main cameras' masks by number
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = LayerNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Free slots are skipped, so an empty name gives -1 and not the first unnamed layer.
        if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// A known name returns its existing number, built-in ones included. Slot 8 is already taken, so
// the first new name gets 9, and -1 is returned once 9 to 31 are full.
int Layers::AddOrGet(std::string_view name) {
    if (int layer = NameToLayer(name); layer >= 0) return layer;
    auto& names = LayerNames();
    // User layers start at 8, as content authored against the usual layer table expects.
    for (std::size_t i = 8; i < names.size(); ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return LayerNames()[static_cast<std::size_t>(layer)];
}

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    // Stored directly, without AddComponent, so the transform is the first component and nothing
    // is woken during construction.
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (parent == nullptr) return Create(std::move(name), Runtime::Current().ActiveScene());
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    GameObject& p = parent->GetGameObject();
    raw->m_parent = &p;
    raw->m_scene = p.m_scene;
    raw->m_activeInHierarchy = p.m_activeInHierarchy;
    p.m_children.push_back(std::move(object));
    Lifecycle::Refresh(*raw);
    return raw;
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->m_scene = &scene;
    scene.AddRoot(std::move(object));
    Lifecycle::Refresh(*raw);
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDormant(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

// The scene argument counts only for a root; with a parent, the parent's scene replaces it.
// Lifecycle::Refresh is not called here, unlike in Create.
GameObject& GameObject::AttachDormant(std::unique_ptr<GameObject> root, GameObject* parent, Scene* scene) {
    GameObject& raw = *root;
    raw.m_parent = parent;
    if (parent != nullptr) {
        scene = parent->m_scene;
        parent->m_children.push_back(std::move(root));
    } else {
        scene->AddRoot(std::move(root));
    }
    raw.SetSceneRecursive(scene);
    raw.RefreshActive(parent ? parent->m_activeInHierarchy : true);
    if (scene != nullptr) raw.m_transform->ReportChange();  // placed, not a template being built
    return raw;
}

// The replacement must already be among the components, behind the current transform at the front.
// From [old, A, new] the erase leaves [old, A], and the assignment to the front destroys old and
// gives [new, A]. Pointers to the old transform are then dangling.
void GameObject::ReplaceTransform(Transform& replacement) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const auto& c) { return c.get() == &replacement; });
    std::unique_ptr<Component> moved = std::move(*it);
    m_components.erase(it);
    m_components.front() = std::move(moved);
    m_transform = &replacement;
}

bool GameObject::IsLive() const { return m_scene != nullptr && m_scene->IsLoaded(); }

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
    if (IsLive()) Lifecycle::Refresh(*this);
}

void GameObject::RefreshActive(bool parentActive) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    // Each child combines this result with its own m_activeSelf, so a child switched off by itself
    // stays inactive when its parent is activated again.
    for (auto& child : m_children) child->RefreshActive(m_activeInHierarchy);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->SetSceneRecursive(scene);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, unsigned updateFlags) {
    Component* raw = component.get();
    // The owner and flags are set before Refresh, since a component woken there may use its object
    // at once.
    raw->m_gameObject = this;
    raw->m_updateFlags = updateFlags;
    m_components.push_back(std::move(component));
    if (IsLive()) Lifecycle::Refresh(*raw);
    return raw;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Walks from the new parent up to its root. Meeting this object, or being handed it as the
    // parent, would close a loop of owners.
    for (GameObject* p = parent; p != nullptr; p = p->m_parent) {
        if (p == this) {
            Debug::LogError("Cannot make {} a child of its own descendant {}", Path(), parent->Path());
            return;
        }
    }
    if (m_parent == nullptr && m_scene == nullptr) {
        Debug::LogError("Cannot reparent {}: a template root belongs to its asset", Path());
        return;
    }
    // A template is never called; a woken component must not go quiet inside one.
    if (m_scene != nullptr && parent != nullptr && parent->m_scene == nullptr) {
        Debug::LogError("Cannot move {} under the template {}; copy it with Instantiate instead", Path(), parent->Path());
        return;
    }
    if (Lifecycle::RefusesMove(*this, parent, "SetParent")) return;
    // World values depend on the old ancestors, so they are read before the object is detached.
    Vector3 worldPos = m_transform->Position();
    Quaternion worldRot = m_transform->Rotation();
    Vector3 worldScale = m_transform->LossyScale();

    // Holds ownership between the two lists; without it, erasing the old slot would delete this
    // object.
    std::unique_ptr<GameObject> self;
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = m_scene->TakeRoot(this);
    }

    Scene* scene = parent ? parent->m_scene : m_scene;
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(std::move(self));
    } else {
        scene->AddRoot(std::move(self));
    }
    SetSceneRecursive(scene);
    RefreshActive(parent ? parent->m_activeInHierarchy : true);

    if (worldPositionStays) {
        m_transform->SetPosition(worldPos);
        m_transform->SetRotation(worldRot);
        Vector3 parentScale = parent ? parent->m_transform->LossyScale() : Vector3::One;
        // The local scale is the world scale divided by the parent's: world 6 under a parent of 2
        // gives 3. An axis where the parent's scale is 0 takes the world value instead of
        // dividing.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_transform->SetLocalScale(Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                           safeDiv(worldScale.z, parentScale.z)));
    }
    m_transform->ReportChange();
    // A move within a template has no scene, so no lifecycle step follows.
    if (scene != nullptr) Lifecycle::Refresh(*this);
}

std::string GameObject::Path() const {
    // A loop, not a recursion: the path of a deep object must not use the stack.
    std::vector<const GameObject*> chain;
    // Collected from this object up to the root, then read backwards, so the result runs from the
    // root down, as in "Root/Child/Leaf".
    for (const GameObject* g = this; g != nullptr; g = g->m_parent) chain.push_back(g);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

}  // namespace Engine
