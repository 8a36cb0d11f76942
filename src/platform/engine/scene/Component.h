#pragma once
// A component: behaviour attached to a scene object. The engine calls it, on the main
// thread, in this order. The whole lifecycle lives in Lifecycle.cpp: waking, enabling,
// disabling, the start step, the update lists and their calls, Destroy, delayed destroys
// and the end-of-frame destruction. Runtime::Frame() (Runtime.cpp) only says when each
// step runs.
//
//   Awake       once, when the component first sits on an object that is active in a
//               loaded scene: at AddComponent, after a copy's fields are all set, or at
//               the object's first activation.
//   OnEnable    right after Awake when enabled, and each time it becomes enabled and its
//               object active in the hierarchy.
//   Start       once, in the start step of the first frame in which it is enabled and
//               active, before its first FixedUpdate and Update.
//   FixedUpdate each fixed step (Time::FixedDeltaTime, accumulated from frame time).
//   Update      each frame.                 LateUpdate  each frame, after routines.
//   OnDisable   when it stops being enabled-and-active, and before OnDestroy.
//   OnDestroy   once, at the end of the frame of the Destroy call, if Awake ran.
//   OnFieldsAnimated  after an animation curve wrote one of its registered fields directly,
//               so what the component derives from them can follow.
//   OnApplicationPause  when Application::SetPaused changes the paused flag (the window
//               minimised or unfocused, an input script's "pause"/"resume"), inside that
//               call: every component whose OnEnable ran and that is not being destroyed,
//               scene by scene in load order (the scene kept across loads last), objects
//               parent first in sibling order, components in their object's order. Frames
//               and every clock go on while paused, in a window as headless, so a run
//               plays the same with or without pauses but for what the components do.
//
// Once Destroy is called the component gets no more updates and its routines do not
// resume; handles to it read as empty after the end of that frame.
//
// The callbacks run while the lifecycle walks its lists, so from inside them Destroy marks
// and queues and nothing is freed before the walk ends. Development builds refuse, with a
// logged error, what would edit a walked list in place: a load in Single mode or an unload at
// once, and moving the children of an object being woken or destroyed (Lifecycle.h).

#include "platform/engine/scene/Routine.h"
#include "platform/object/Object.h"

#include <string>

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;

    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroy was called; the component disappears at the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    template <class T>
    T* GetComponent() const;

    // Routines: the first part runs at once, up to its first co_await. A routine ends
    // with its owner's destruction or its object's deactivation; nothing resumes on a
    // dead object. Starting one on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Engine callbacks; override what the component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFieldsAnimated() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Runtime;

    // Which per-frame callbacks the class overrides, so the runtime lists it only where needed.
    enum UpdateFlags : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

    GameObject* m_gameObject = nullptr;
    unsigned m_updateFlags = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledNotified = false;  // OnEnable ran without a matching OnDisable
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroying = false;
};

// Callers of these traits name the callbacks through the derived type; a class that
// declares one (in itself or a base below Component) overrides it.
template <class T>
constexpr unsigned UpdateFlagsOf() {
    unsigned flags = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) flags |= 1;
    } else {
        flags |= 1;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= 2;
    } else {
        flags |= 2;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) flags |= 4;
    } else {
        flags |= 4;
    }
    return flags;
}

}  // namespace Engine
