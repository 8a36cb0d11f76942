/*
 * Gives a component access to its object's transform and name, and passes changes of its enabled
 * state and its routines on to Lifecycle and the current Runtime. Nearly everything here follows
 * m_gameObject, so a component must be attached before these methods are called.
 */
#include "platform/engine/scene/Component.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

const std::string& Component::Name() const { return m_gameObject->Name(); }

void Component::SetName(std::string name) { m_gameObject->SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Outside a loaded scene only the flag changes and no callback is raised.
    if (m_gameObject->IsLive()) Lifecycle::Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject->ActiveInHierarchy() && m_gameObject->IsLive() && !m_destroying;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // m_enabled is not tested, so a disabled component on an active object can still start a
    // routine.
    if (!m_gameObject->IsLive() || !m_gameObject->ActiveInHierarchy() || m_destroying) {
        Debug::LogError("Routine couldn't be started because the game object '{}' is inactive", m_gameObject->Path());
        return {};
    }
    Runtime& runtime = Runtime::Current();
    return runtime.GetRoutines().Start(*this, std::move(routine), runtime.GetTime().frameCount);
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) Runtime::Current().GetRoutines().Stop(handle.Id());
    // The caller's handle is emptied even if it held nothing, so stopping twice is harmless.
    handle = RoutineHandle();
}

void Component::StopAllRoutines() { Runtime::Current().GetRoutines().StopAll(*this); }

}  // namespace Engine
