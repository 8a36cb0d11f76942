#pragma once
// The transform of a UI element: a rectangle placed inside its parent's rectangle by
// anchors. Main thread only.
//
// Layout rule, in the parent's local space (its Rect()):
//   anchor box   parent.min + parent.size * anchorMin .. parent.min + parent.size * anchorMax
//   size         anchor box size + sizeDelta
//   position     the anchor box point at `pivot` + anchoredPosition (this is LocalPosition().xy)
//   Rect()       (-pivot * size, size) around that position
// Under a parent that is not a RectTransform the anchor box is the parent's origin.
//
// A screen-space root canvas drives its own RectTransform to cover the screen (see Canvas),
// so under it world positions are screen pixels, origin bottom-left.
//
// m_anchoredPosition is the authored truth; LocalPosition() follows it. Moving the element
// through the Transform API (SetPosition, SetLocalPosition, SetParent keeping the world
// pose) moves its anchoredPosition with it, from its first layout on: until it has been
// laid out once (it is laid out when it wakes), m_anchoredPosition decides.
//
// When layout runs: the setters here re-lay out this element and its descendants at once;
// a change to a rect transform (these setters, the Transform API, an animated field, a new
// parent or children) queues its canvas, whose root canvas lays out its whole tree in the
// next AfterInput step, and Canvas::ForceUpdateCanvases() lays out the queued trees on
// request (for fields animated this frame, before they are read in the same frame). An
// enabled LayoutGroup on the object places the children each time the element is laid out,
// before they lay out themselves; a child of one activated or deactivated queues its canvas.

#include "platform/engine/scene/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <array>
#include <optional>

namespace Engine::UI {

class Canvas;
class LayoutGroup;

enum class Axis { Horizontal, Vertical };

class RectTransform : public Transform {
public:
    RectTransform() {
        m_isRect = true;
        m_reportsChanges = true;
    }
    // The rect transform of `t`, or null when it is a plain Transform.
    static RectTransform* Of(Transform& t) { return t.IsRect() ? static_cast<RectTransform*>(&t) : nullptr; }
    static const RectTransform* Of(const Transform& t) { return t.IsRect() ? static_cast<const RectTransform*>(&t) : nullptr; }

    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    // Includes any move made through the Transform API since the last layout.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 size);
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot);

    // The lower-left and upper-right corners relative to the anchor box's, in the parent's
    // units. Setting one keeps the anchors and the other corner: sizeDelta and
    // anchoredPosition absorb the change.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // The rectangle in local space, as of the last layout.
    Engine::Rect Rect() const { return Engine::Rect(-Vector2::Scale(m_pivot, m_size), m_size); }
    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels under a
    // screen-space canvas).
    std::array<Vector3, 4> GetWorldCorners() const;
    // The bounds of the world corners in x and y.
    Engine::Rect WorldRect() const;
    // Whether a screen point lies inside the rectangle (rotation and scale respected); false
    // while the element is scaled to nothing.
    bool ContainsScreenPoint(Vector2 point) const;

    // Makes the size along `axis` `size`, keeping the anchors: sizeDelta absorbs the difference.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Lays out this element, then its descendants, from the current fields.
    void LayoutSubtree();

    // Parents wake first, so the parent rectangle is current.
    void Awake() override { LayoutSelf(); }
    void OnEnable() override { ReportToLayoutGroup(); }
    void OnDisable() override { ReportToLayoutGroup(); }

private:
    friend class Canvas;
    friend class LayoutGroup;
    friend bool RegisterRectTransform();

    // The parent's rectangle in its local space; null when the parent is not a RectTransform.
    const RectTransform* ParentRect() const;
    void LayoutSelf();
    // One authored field, then the layout of the subtree.
    void Edit(Vector2& field, Vector2 value);
    // Both authored fields at once, then the layout of the subtree.
    void Place(Vector2 anchoredPosition, Vector2 sizeDelta);
    // Used by a screen-space root canvas: covers `size` (canvas units) at `scale`, centred on
    // the world point `centre`.
    void DriveAsRoot(Vector2 size, float scale, Vector3 centre);
    // Used by a layout group: along `axis`, anchors at the parent's left or top edge, the
    // rectangle `inset` from it and `size` long. Not a change to report: the group's layout
    // makes it.
    void DriveFromTopLeft(int axis, float inset, float size);
    // A child of a layout group that comes or goes moves its siblings.
    void ReportToLayoutGroup();

    Canvas* m_canvas = nullptr;  // the enabled canvas on this object, set by the canvas
    LayoutGroup* m_layoutGroup = nullptr;  // the enabled layout group on this object, set by it
    bool m_aboveCanvas = false;  // a root canvas below was laid out under this one
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_pivot{0.5f, 0.5f};

    // What the last layout derived: the size, LocalPosition().xy, and the anchor box point
    // at the pivot it was measured from.
    struct LaidOut {
        Vector2 position;
        Vector2 reference;
    };
    Vector2 m_size{100.0f, 100.0f};
    std::optional<LaidOut> m_laidOut;
};

}  // namespace Engine::UI
