#pragma once
// Where components are woken, enabled, disabled and told of their destruction. Every
// engine call of Awake, OnEnable, OnDisable and OnDestroy goes through here; Lifecycle.cpp
// also defines the runtime's lifecycle steps (Start, the updates, Destroy and the
// end-of-frame flush). The order is written at the top of Component.h.

namespace Engine {

class Component;
class GameObject;

class Lifecycle {
public:
    // Brings every component under `root` to the state its object's activity asks for:
    // Awake then OnEnable per component (objects parent first) when it becomes active in
    // a loaded scene, OnDisable when it stops. Routines of deactivated objects end.
    static void Refresh(GameObject& root);
    static void Refresh(Component& component);

    // End-of-frame destruction: OnDisable of every enabled component (parent first), then
    // OnDestroy of every awake one (children first), then routines end.
    static void NotifyDestroy(GameObject& root);
    static void NotifyDestroy(Component& component);

    // Shut-down of a whole subtree without deferral (scene unload, runtime end).
    static void MarkDestroying(GameObject& root);

private:
    static void RefreshComponent(Component& c, bool live);
    static void DisableTree(GameObject& go);
    static void DestroyTree(GameObject& go);
};

}  // namespace Engine
