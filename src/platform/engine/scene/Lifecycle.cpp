#include "platform/engine/scene/Lifecycle.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <vector>

namespace Engine {
namespace {

// Children may be added, moved or destroyed by the callbacks below; walk a snapshot and
// skip those that left.
std::vector<GameObject*> ChildrenOf(const GameObject& go) {
    std::vector<GameObject*> children;
    children.reserve(go.Children().size());
    for (const auto& c : go.Children()) children.push_back(c.get());
    return children;
}

}  // namespace

void Lifecycle::Refresh(GameObject& root) {
    // Index loop: Awake may add components. Each is judged on the object's state now, as
    // an earlier one's Awake or OnEnable may have deactivated or destroyed the object.
    for (std::size_t i = 0; i < root.m_components.size(); ++i) {
        bool live = root.IsLive() && root.ActiveInHierarchy() && !root.IsDestroying();
        RefreshComponent(*root.m_components[i], live);
    }
    for (GameObject* child : ChildrenOf(root)) {
        if (child->Parent() == &root) Refresh(*child);
    }
}

void Lifecycle::Refresh(Component& component) {
    GameObject& go = component.GetGameObject();
    RefreshComponent(component, go.IsLive() && go.ActiveInHierarchy() && !go.IsDestroying());
}

void Lifecycle::RefreshComponent(Component& c, bool live) {
    if (c.m_destroying) return;
    Runtime& runtime = Runtime::Current();
    if (live && !c.m_awoken) {
        c.m_awoken = true;
        runtime.Register(c);
        c.Awake();
        if (c.m_destroying) return;
        // Awake may have deactivated the object.
        GameObject& go = c.GetGameObject();
        live = go.IsLive() && go.ActiveInHierarchy() && !go.IsDestroying();
    }
    bool enable = live && c.m_enabled;
    if (enable && !c.m_enabledNotified) {
        c.m_enabledNotified = true;
        if (!c.m_started && !c.m_startQueued) {
            c.m_startQueued = true;
            runtime.QueueStart(c);
        }
        c.OnEnable();
    } else if (!enable && c.m_enabledNotified) {
        c.m_enabledNotified = false;
        c.OnDisable();
    }
    if (!live && c.m_awoken) runtime.GetRoutines().StopAll(c);
}

void Lifecycle::NotifyDestroy(GameObject& root) {
    DisableTree(root);
    DestroyTree(root);
}

void Lifecycle::NotifyDestroy(Component& c) {
    if (c.m_enabledNotified) {
        c.m_enabledNotified = false;
        c.OnDisable();
    }
    if (c.m_awoken) {
        c.m_awoken = false;
        c.OnDestroy();
    }
    if (Runtime::HasCurrent()) Runtime::Current().GetRoutines().StopAll(c);
}

void Lifecycle::DisableTree(GameObject& go) {
    for (std::size_t i = 0; i < go.m_components.size(); ++i) {
        Component& c = *go.m_components[i];
        if (c.m_enabledNotified) {
            c.m_enabledNotified = false;
            c.OnDisable();
        }
    }
    for (GameObject* child : ChildrenOf(go)) {
        if (child->Parent() == &go) DisableTree(*child);
    }
}

void Lifecycle::DestroyTree(GameObject& go) {
    for (GameObject* child : ChildrenOf(go)) {
        if (child->Parent() == &go) DestroyTree(*child);
    }
    for (std::size_t i = 0; i < go.m_components.size(); ++i) {
        Component& c = *go.m_components[i];
        c.m_destroying = true;
        if (c.m_awoken) {
            c.m_awoken = false;
            c.OnDestroy();
        }
        if (Runtime::HasCurrent()) Runtime::Current().GetRoutines().StopAll(c);
    }
}

void Lifecycle::MarkDestroying(GameObject& root) {
    root.m_destroying = true;
    for (auto& c : root.m_components) c->m_destroying = true;
    for (auto& child : root.m_children) MarkDestroying(*child);
}

}  // namespace Engine
