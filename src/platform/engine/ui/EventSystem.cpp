/*
 * Turns the pointer's state into clicks and merges the hits of the raycasters in the scenes into
 * one front-to-back list. Enabled systems share a process-wide list whose first entry is current,
 * and the others return early from Update. A press raycasts and remembers the handler it found;
 * the release raycasts again and clicks only if it finds the same one. That handler is the one
 * piece of state carried from press to release, along with the press position.
 */
#include "platform/engine/ui/EventSystem.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine::UI {

namespace {
const bool registered = Reflect::Register<EventSystem>("EventSystem");

// Enabled event systems in the order they were enabled; the first is current.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Does nothing for a system that is not in the list, so OnDisable and the destructor can both call
// it.
void Forget(EventSystem* system) {
    auto& systems = EnabledSystems();
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

}  // namespace

EventSystem* EventSystem::Current() {
    const auto& systems = EnabledSystems();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    // The raycasters append, so hits from an earlier call have to go first.
    results.clear();
    if (!Runtime::HasCurrent()) return;
    for (Scene* scene : Runtime::Current().ScenesWithPersistent()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            for (const GraphicRaycaster* raycaster : root->GetComponentsInChildren<GraphicRaycaster>()) {
                raycaster->Raycast(eventData, results);
            }
        }
    }
    // Each raycaster sorted only its own hits; this orders them across canvases and scenes. Being
    // stable, it leaves ties in the order they were found.
    std::stable_sort(results.begin(), results.end(), RaycastResult::DrawsAbove);
}

bool EventSystem::IsPointerOverGameObject() const {
    PointerEventData data;
    data.position = Runtime::Current().GetInput().PointerPosition();
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return !results.empty();
}

GameObject* EventSystem::PressedObject() const {
    Component* pressed = m_pressed.Get();
    return pressed ? &pressed->GetGameObject() : nullptr;
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
    if (Current() != this) {
        Debug::LogWarning("EventSystem on \"{}\" is ignored: \"{}\" is already the current one", GetGameObject().Path(),
                          Current()->GetGameObject().Path());
    }
}

void EventSystem::OnDisable() {
    Forget(this);
    // Drops the press, so a release after the system is enabled again does not complete it.
    m_pressed.Reset();
}

EventSystem::~EventSystem() { Forget(this); }

void EventSystem::Update() {
    if (Current() != this) return;
    const InputState& input = Runtime::Current().GetInput();
    const Vector2 position = input.PointerPosition();
    // Still held at the end of the frame despite a release means the press came after it.
    // Otherwise the press is handled first, so a quick tap with both flags set in one frame still
    // clicks.
    if (input.PointerUp() && input.PointerHeld()) {
        // Released, then pressed again within the frame.
        Release(position);
        Press(position);
        return;
    }
    if (input.PointerDown()) Press(position);
    if (input.PointerUp()) Release(position);
}

Component* EventSystem::HandlerAt(Vector2 position) const {
    PointerEventData data;
    data.position = position;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    if (results.empty()) return nullptr;
    // Only the front-most hit counts. If neither it nor an ancestor has a handler, the search ends
    // with null instead of trying the graphics behind it.
    for (const GameObject* g = results.front().gameObject; g != nullptr; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            if (!c->IsDestroying() && dynamic_cast<IPointerClickHandler*>(c.get()) != nullptr) return c.get();
        }
    }
    return nullptr;
}

void EventSystem::Press(Vector2 position) {
    m_pressed = HandlerAt(position);
    m_pressPosition = position;
}

void EventSystem::Release(Vector2 position) {
    Component* pressed = m_pressed.Get();
    // Cleared before the click, so PressedObject() is already null while the handler runs.
    m_pressed.Reset();
    if (pressed == nullptr || pressed->IsDestroying() || HandlerAt(position) != pressed) return;
    PointerEventData data;
    data.position = position;
    data.pressPosition = m_pressPosition;
    // The reference cast cannot fail, because HandlerAt returns only components that passed the
    // same cast.
    dynamic_cast<IPointerClickHandler&>(*pressed).OnPointerClick(data);
}

}  // namespace Engine::UI
