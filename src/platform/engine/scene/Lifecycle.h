#pragma once
// Where components are woken, enabled, disabled, told of their destruction and of the
// application's pause. Every engine call of Awake, OnEnable, OnDisable, OnDestroy and
// OnApplicationPause goes through here; Lifecycle.cpp
// also defines the runtime's lifecycle steps (Start, the updates, Destroy and the
// end-of-frame flush). The order is written at the top of Component.h.
//
// The walk guard (development builds: SANDART_DEV_TOOLS). The lifecycle calls components
// while it walks lists: the update lists and the start queue, an object's components and
// children (Refresh, the destruction notices), the objects the flush destroys, and the
// routines (over the scheduler's list). A walk keeps going past what is added meanwhile and
// skips what left, but not past objects freed under it; and children moved while their
// parent walks them leave the walk half done (one moved out of an object being destroyed
// stays behind, marked destroyed, until its scene goes). So each walk is a Walk (the
// scheduler keeps its own count), and the edits that would break one ask first: RefusesFree
// before freeing anything now (the flush, an unload, a load in Single mode), RefusesMove
// before moving an object out of or into a list of children (SetParent, SetSiblingIndex). A
// refused edit is logged, naming the operation and the object, and leaves every list as it
// was. Destroy (mark and queue), AddComponent and creating objects stay legal during walks.
// Other builds count nothing and refuse nothing.

#include <string_view>

namespace Engine {

class Component;
class GameObject;
class Runtime;

class Lifecycle {
public:
    // A walk under way, from construction to destruction: of the runtime's lists, or of the
    // children of one object.
    class Walk {
    public:
#if SANDART_DEV_TOOLS
        explicit Walk(Runtime& runtime);
        explicit Walk(GameObject& parent);
        ~Walk();
#else
        explicit Walk(Runtime&) {}
        explicit Walk(GameObject&) {}
#endif
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
#if SANDART_DEV_TOOLS
        int& m_count;
#endif
    };

    // RefusesMove: true, having logged why, when `operation` may not move `object` out of its
    // list of children now, or into the children of `to`: one of them is being walked.
    // RefusesFree: true, having logged why, when `operation` on `what` may not free objects
    // now: the runtime walks its lists or resumes a routine.
#if SANDART_DEV_TOOLS
    static bool RefusesMove(const GameObject& object, const GameObject* to, std::string_view operation);
    static bool RefusesFree(const Runtime& runtime, std::string_view operation, std::string_view what);
#else
    static bool RefusesMove(const GameObject&, const GameObject*, std::string_view) { return false; }
    static bool RefusesFree(const Runtime&, std::string_view, std::string_view) { return false; }
#endif

    // Brings every component under `root` to the state its object's activity asks for:
    // Awake then OnEnable per component (objects parent first) when it becomes active in
    // a loaded scene, OnDisable when it stops. Routines of deactivated objects end.
    static void Refresh(GameObject& root);
    static void Refresh(Component& component);

    // End-of-frame destruction: OnDisable of every enabled component (parent first), then
    // OnDestroy of every awake one (children first), then routines end.
    static void NotifyDestroy(GameObject& root);
    static void NotifyDestroy(Component& component);

    // OnApplicationPause of every enabled component under `root` that is not being
    // destroyed, parent first.
    static void NotifyPause(GameObject& root, bool paused);

    // Shut-down of a whole subtree without deferral (scene unload, runtime end).
    static void MarkDestroying(GameObject& root);

private:
    static void RefreshComponent(Component& c, bool live);
    static void DisableTree(GameObject& go);
    static void DestroyTree(GameObject& go);
};

}  // namespace Engine
