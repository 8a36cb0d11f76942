#pragma once
// Turns the engine's primary pointer (Engine::Input) into UI clicks; one per scene set.
// Main thread only.
//
// In its Update (frame step 6) the current event system reads this frame's pointer flags:
// a press goes to the click handler (IPointerClickHandler, e.g. a Button) nearest above the
// front-most graphic under the pointer, a graphic with none taking the press for nothing;
// a release over the same handler then calls its OnPointerClick in that same Update. A
// release elsewhere, or a press on nothing, clicks nothing. A release and a new press in one
// frame end the old press first; a press and its release in one frame click. Both are
// judged at the pointer's position at the end of the frame's input (the input keeps one).
//
// The current event system is the first enabled one; others do nothing (with a warning).

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/PointerEventData.h"

#include <vector>

namespace Engine::UI {

class EventSystem : public Component {
public:
    static EventSystem* Current();  // null when none is enabled

    // Every hit of every enabled raycaster in the loaded and the kept scenes, front-most first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // A raycast target lies under the pointer's position now.
    bool IsPointerOverGameObject() const;
    // The handler holding the current press; null when none.
    GameObject* PressedObject() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~EventSystem() override;

private:
    Component* HandlerAt(Vector2 position) const;
    void Press(Vector2 position);
    void Release(Vector2 position);

    Handle<Component> m_pressed;
    Vector2 m_pressPosition;
};

}  // namespace Engine::UI
