#pragma once
// Finds the graphics of the canvas on the same object under a screen point. A graphic
// counts when it is enabled on an active object, has m_raycastTarget, sits in a RectTransform
// containing the point, and no enabled CanvasGroup above it stops raycasts. Graphics under a
// nested canvas with its own enabled raycaster are that raycaster's. World-space canvases
// report nothing (they would need a camera). Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/PointerEventData.h"

#include <vector>

namespace Engine::UI {

class Canvas;

class GraphicRaycaster : public Component {
public:
    // Appends this canvas's hits to `results`, front-most first among them.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    void Awake() override;
};

}  // namespace Engine::UI
