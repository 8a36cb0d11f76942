#pragma once
// What a UI element draws: a tint colour and whether it takes pointer hits. Graphic is
// abstract; content adds an Image or a Text. The renderer draws graphics in the order
// Canvas.h gives. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/math/Color.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override = 0;

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // Null when the object's transform is not a RectTransform (such a graphic is never hit).
    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on this object or above; null outside any canvas.
    Canvas* GetCanvas() const;

protected:
    Graphic() = default;

private:
    friend bool RegisterGraphic();

    Color m_color = Color::White;
    bool m_raycastTarget = true;
};

}  // namespace Engine::UI
