#pragma once
// The pointer as the UI sees it, what a raycast hit, and the interface of components that
// take clicks. Main thread only.

#include "platform/math/Vector2.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Graphic;
class GraphicRaycaster;

struct PointerEventData {
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 pressPosition;  // where the press that led here began
};

// One graphic under the pointer. The pointers stay valid until objects are destroyed at the
// end of the frame.
struct RaycastResult {
    GameObject* gameObject = nullptr;  // the graphic's object (its layer tells buttons apart)
    Graphic* graphic = nullptr;
    const GraphicRaycaster* module = nullptr;
    Vector2 screenPosition;
    int sortingOrder = 0;  // of the canvas the graphic draws with
    // Where the graphic draws within its sorting order: scene, root and sibling indices
    // from the top down. A greater path draws later, on top.
    std::vector<int> drawPath;

    // Front-most first: higher sorting order, then later in the draw order.
    static bool DrawsAbove(const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawPath > b.drawPath;
    }
};

// A component that takes clicks: the EventSystem calls it in its Update when a press and
// the release after it both land on this object or a child whose nearest handler it is.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
