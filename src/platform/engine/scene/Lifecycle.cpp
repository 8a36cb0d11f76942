/*
 * Drives components through waking, enabling, starting, updating and destruction, using flags on
 * each component to decide which callbacks are still owed. Refresh compares those flags with the
 * object's present activity and makes the missing calls, registering components for updates and
 * queueing their Start. Destroy only marks and queues; FlushDestroyed later sends the notices,
 * drops dead pointers from the runtime's lists and then frees. Callbacks can re-enter nearly any
 * of this, so flags change before the call they stand for, and loops use indexes, snapshots or
 * swapped-out queues.
 */
#include "platform/engine/scene/Lifecycle.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <algorithm>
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

#if SANDART_DEV_TOOLS
// Binds to the runtime's counter, so nested walks add up and freeing stays refused until the
// outermost one ends.
Lifecycle::Walk::Walk(Runtime& runtime) : m_count(runtime.m_walks) { ++m_count; }

Lifecycle::Walk::Walk(GameObject& parent) : m_count(parent.m_childWalks) { ++m_count; }

Lifecycle::Walk::~Walk() { --m_count; }

bool Lifecycle::RefusesMove(const GameObject& object, const GameObject* to, std::string_view operation) {
    const GameObject* from = object.m_parent;
    // The list being left is checked before the one being joined, so the old parent is the one
    // named when both are being walked. An object without a parent is judged on its destination
    // alone.
    const GameObject* walked = from != nullptr && from->m_childWalks > 0 ? from
                               : to != nullptr && to->m_childWalks > 0   ? to
                                                                         : nullptr;
    if (walked == nullptr) return false;
    Debug::LogError(
        "{} refused for '{}': the children of '{}' are being walked (an Awake, OnEnable, OnDisable or OnDestroy "
        "under it is running); call it from Start, Update or a routine instead",
        operation, object.Path(), walked->Path());
    return true;
}

bool Lifecycle::RefusesFree(const Runtime& runtime, std::string_view operation, std::string_view what) {
    // Routines are asked separately because the scheduler keeps its own count, outside m_walks.
    if (runtime.m_walks == 0 && !runtime.m_routines.Busy()) return false;
    Debug::LogError(
        "{} refused for '{}': nothing may be freed while the lifecycle walks its lists (a component callback or a "
        "routine is running); queue it with Destroy, SceneManager::LoadScene or SceneManager::UnloadScene instead",
        operation, what);
    return true;
}
#endif

// Parent first: the root's own components are finished before its children are looked at. The
// child walk is opened only after that loop, so the root's Awake may still rearrange its own
// children, and the snapshot then sees the result.
void Lifecycle::Refresh(GameObject& root) {
    Walk walk(Runtime::Current());
    // Index loop: Awake may add components. Each is judged on the object's state now, as
    // an earlier one's Awake or OnEnable may have deactivated or destroyed the object.
    for (std::size_t i = 0; i < root.m_components.size(); ++i) {
        bool live = root.IsLive() && root.ActiveInHierarchy() && !root.IsDestroying();
        RefreshComponent(*root.m_components[i], live);
    }
    Walk children(root);
    for (GameObject* child : ChildrenOf(root)) {
        // The snapshot holds raw pointers, so this check relies on nothing being freed during the
        // walk. A child that moved away is left to its new place.
        if (child->Parent() == &root) Refresh(*child);
    }
}

void Lifecycle::Refresh(Component& component) {
    Walk walk(Runtime::Current());
    GameObject& go = component.GetGameObject();
    RefreshComponent(component, go.IsLive() && go.ActiveInHierarchy() && !go.IsDestroying());
}

void Lifecycle::RefreshComponent(Component& c, bool live) {
    if (c.m_destroying) return;
    Runtime& runtime = Runtime::Current();
    if (live && !c.m_awoken) {
        // Set before Awake, so a Refresh triggered from inside Awake does not wake the component
        // twice.
        c.m_awoken = true;
        // Being listed this early causes no update calls yet, since CallUpdaters skips components
        // that have not started.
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
        // m_startQueued keeps a component that is disabled and enabled again before its Start from
        // being queued twice. Once m_started is set, later enables call OnEnable alone.
        if (!c.m_started && !c.m_startQueued) {
            c.m_startQueued = true;
            runtime.QueueStart(c);
        }
        c.OnEnable();
    } else if (!enable && c.m_enabledNotified) {
        c.m_enabledNotified = false;
        c.OnDisable();
    }
    // Tests the object's activity, not the component's own enabled flag: disabling just the
    // component leaves its routines running, deactivating its object ends them.
    if (!live && c.m_awoken) runtime.GetRoutines().StopAll(c);
}

// Two full passes, so every OnDisable in the subtree has run before the first OnDestroy, and no
// component is destroyed while another is still enabled.
void Lifecycle::NotifyDestroy(GameObject& root) {
    DisableTree(root);
    DestroyTree(root);
}

// Each notice clears its flag first, so a component queued both by itself and through its object
// is told once. One that never woke gets neither call.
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
    Walk children(go);
    for (GameObject* child : ChildrenOf(go)) {
        if (child->Parent() == &go) DisableTree(*child);
    }
}

// The inner scope ends the child walk before this object's own OnDestroy calls, which come after
// those of its descendants.
void Lifecycle::DestroyTree(GameObject& go) {
    {
        Walk children(go);
        for (GameObject* child : ChildrenOf(go)) {
            if (child->Parent() == &go) DestroyTree(*child);
        }
    }
    for (std::size_t i = 0; i < go.m_components.size(); ++i) {
        Component& c = *go.m_components[i];
        // Repeats the mark for components added after MarkDestroying ran, so that the flush also
        // removes them from the update lists.
        c.m_destroying = true;
        if (c.m_awoken) {
            c.m_awoken = false;
            c.OnDestroy();
        }
        if (Runtime::HasCurrent()) Runtime::Current().GetRoutines().StopAll(c);
    }
}

void Lifecycle::NotifyPause(GameObject& root, bool paused) {
    // Index loop: a callback may add components, which have not been enabled yet.
    for (std::size_t i = 0; i < root.m_components.size(); ++i) {
        Component& c = *root.m_components[i];
        if (c.m_enabledNotified && !c.m_destroying) c.OnApplicationPause(paused);
    }
    Walk children(root);
    for (GameObject* child : ChildrenOf(root)) {
        if (child->Parent() == &root) NotifyPause(*child, paused);
    }
}

// Marks the whole subtree without calling anything. From here GetComponent, the update lists and
// Refresh pass over these components, although their notices come later.
void Lifecycle::MarkDestroying(GameObject& root) {
    root.m_destroying = true;
    for (auto& c : root.m_components) c->m_destroying = true;
    for (auto& child : root.m_children) MarkDestroying(*child);
}

// The runtime's part of the lifecycle: the start step, the update lists, and destruction
// from the Destroy call to the freeing at the end of the frame. Runtime::Frame() calls them.

void Runtime::StartPending() {
    Lifecycle::Walk walk(*this);
    // Start() may enable further components; they start in this same step.
    while (!m_startQueue.empty()) {
        // Swapping leaves m_startQueue free to grow while this batch runs; the outer loop then
        // takes what was added.
        std::vector<Component*> queue;
        queue.swap(m_startQueue);
        for (Component* c : queue) {
            // Cleared before the checks, so a component skipped as inactive can be queued again by
            // its next enable.
            c->m_startQueued = false;
            if (c->m_started || c->m_destroying) continue;
            if (!c->IsActiveAndEnabled()) continue;  // starts when next enabled
            c->m_started = true;
            c->Start();
        }
    }
}

void Runtime::CallUpdaters(std::vector<Component*>& list, void (Component::*callback)()) {
    Lifecycle::Walk walk(*this);
    // Components registered during the walk wait for the next frame (they have not started).
    const std::size_t count = list.size();
    // Indexing survives the list growing under a callback. The flags are read right before each
    // call, so a component disabled or destroyed by an earlier one in the same pass is skipped.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->m_destroying || !c->m_started || !c->m_enabled) continue;
        if (!c->m_gameObject->m_activeInHierarchy) continue;
        (c->*callback)();
    }
}

void Runtime::NotifyPause(bool paused) {
    Lifecycle::Walk walk(*this);
    for (Scene* scene : m_scenes.ScenesWithPersistent()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            // A root a callback moved elsewhere is told there, if at all.
            if (root->Parent() == nullptr && root->GetScene() == scene) Lifecycle::NotifyPause(*root, paused);
        }
    }
}

// Components are appended as they wake, so that is also their update order. They stay listed while
// disabled and leave only in FlushDestroyed.
void Runtime::Register(Component& c) {
    if (c.m_updateFlags & Component::kFixedUpdate) m_fixedUpdaters.push_back(&c);
    if (c.m_updateFlags & Component::kUpdate) m_updaters.push_back(&c);
    if (c.m_updateFlags & Component::kLateUpdate) m_lateUpdaters.push_back(&c);
}

void Runtime::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    if (delay > 0.0f) {
        // Keeps the anchor rather than the object pointer, and looks the object up only when the
        // time comes. The checks below therefore apply at that moment: a call at time 10 with
        // delay 2 is judged at 12.
        m_delayedDestroys.push_back({m_time.time + delay, object->Anchor()});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->m_destroying) return;
        // No scene and no parent means a dormant template, which its holder owns and the runtime
        // must not free.
        if (go->m_scene == nullptr && go->m_parent == nullptr) {
            Debug::LogError("Destroying assets is not permitted: {}", go->Name());
            return;
        }
        // Marks the subtree but queues only its top. A later Destroy on a descendant returns
        // early; one destroyed before its ancestor is queued as well, which the flush sorts out.
        Lifecycle::MarkDestroying(*go);
        m_destroyObjects.push_back(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->m_destroying) return;
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Debug::LogError("Can't destroy the Transform of {}; destroy the object instead", c->m_gameObject->Path());
            return;
        }
        c->m_destroying = true;
        m_destroyComponents.push_back(c);
        return;
    }
    Debug::LogError("Destroying assets is not permitted: {}", object->Name());
}

void Runtime::DestroyDue() {
    for (std::size_t i = 0; i < m_delayedDestroys.size();) {
        auto& d = m_delayedDestroys[i];
        // The small tolerance lets an entry due at 12 go at 11.999995 instead of waiting another
        // frame.
        if (m_time.time + 1e-5 >= d.dueTime) {
            Object* target = d.target->object;
            // The target is read first because erasing invalidates d. The index stays put, as the
            // next entry has moved into this slot.
            m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(target);
        } else {
            ++i;
        }
    }
}

// Skips Destroy's checks and its wait for the end of the frame. If the flush is refused, the roots
// stay marked and queued.
void Runtime::DestroyNow(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        Lifecycle::MarkDestroying(*root);
        m_destroyObjects.push_back(root);
    }
    FlushDestroyed();
}

void Runtime::FlushDestroyed() {
    if (m_destroyObjects.empty() && m_destroyComponents.empty()) return;
    const std::string& first =
        m_destroyObjects.empty() ? m_destroyComponents.front()->Name() : m_destroyObjects.front()->Name();
    if (Lifecycle::RefusesFree(*this, "Freeing the destroyed objects", first)) return;  // they wait for the next flush
    // Callbacks may destroy more; keep going until nothing new was asked for.
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    {
        // Held only while callbacks run, so a flush requested from inside one is refused; the
        // frees below happen after it ends.
        Lifecycle::Walk walk(*this);
        while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
            std::vector<GameObject*> newObjects;
            std::vector<Component*> newComponents;
            newObjects.swap(m_destroyObjects);
            newComponents.swap(m_destroyComponents);
            for (GameObject* go : newObjects) Lifecycle::NotifyDestroy(*go);
            for (Component* c : newComponents) Lifecycle::NotifyDestroy(*c);
            // Everything is collected and kept allocated until the last notice is sent, so
            // callbacks can still reach other objects that are going away.
            objects.insert(objects.end(), newObjects.begin(), newObjects.end());
            components.insert(components.end(), newComponents.begin(), newComponents.end());
        }
    }

    auto dead = [](Component* c) { return c->m_destroying; };
    // Must come before any freeing: the test reads each listed component, and a pointer left
    // behind would be called next frame.
    std::erase_if(m_fixedUpdaters, dead);
    std::erase_if(m_updaters, dead);
    std::erase_if(m_lateUpdaters, dead);
    std::erase_if(m_startQueue, dead);

    // Runs before objects are freed, because it reads each component's owner. Components of a
    // destroyed object are skipped here and go with it.
    for (Component* c : components) {
        auto& list = c->m_gameObject->m_components;
        // The component may already be gone with a destroyed object; look before freeing.
        if (c->m_gameObject->m_destroying) continue;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Free each destroyed object once, skipping those inside another destroyed subtree.
    for (GameObject* go : objects) {
        bool insideOther = false;
        // If a child was destroyed and then its parent, both are in the list. The child is skipped
        // here and freed along with the parent.
        for (GameObject* p = go->m_parent; p != nullptr; p = p->m_parent) {
            if (std::find(objects.begin(), objects.end(), p) != objects.end()) insideOther = true;
        }
        if (insideOther) continue;
        if (go->m_parent != nullptr) {
            auto& siblings = go->m_parent->m_children;
            // The parent's list owns the object, so erasing the entry frees it and its whole
            // subtree.
            std::erase_if(siblings, [go](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
        } else if (go->m_scene != nullptr) {
            go->m_scene->TakeRoot(go).reset();
        }
    }
}

}  // namespace Engine
