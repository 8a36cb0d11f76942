#pragma once
// A sprite drawn in the element's rectangle, tinted by the graphic's colour. Sliced images
// keep the sprite's border (its rounded corners and edges) at their size and stretch the
// middle; the border is in canvas units at 100 sprite pixels per unit. Filled images
// show only m_fillAmount of it, cut by m_fillMethod from m_fillOrigin (0 left / bottom /
// the first corner or edge of a radial fill, counting round). With m_preserveAspect the
// renderer fits the sprite inside the rectangle without stretching. No sprite: a plain
// rectangle of the colour. Main thread only.

#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/object/Object.h"

namespace Engine::UI {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Sprite* GetSprite() const { return m_sprite.Get(); }
    void SetSprite(Sprite* sprite) { m_sprite = sprite; }
    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }

private:
    friend bool RegisterImage();

    Handle<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
    bool m_preserveAspect = false;
};

}  // namespace Engine::UI
