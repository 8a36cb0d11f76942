/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position measured
 * from the parent's rectangle. LayoutSelf computes them for one element and LayoutSubtree carries
 * the work down the tree, parent first, because a child reads its parent's m_size. m_laidOut holds
 * the position the last layout wrote; a local position that differs from it reveals a move made
 * through the Transform API, which the next layout folds into the anchored position. Setters whose
 * value must override such a move reset m_laidOut before laying out.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterRectTransform() {
    return Reflect::Register<RectTransform>("RectTransform")
        .Base<Transform>()
        .Field("m_anchorMin", &RectTransform::m_anchorMin)
        .Field("m_anchorMax", &RectTransform::m_anchorMax)
        .Field("m_anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("m_sizeDelta", &RectTransform::m_sizeDelta)
        .Field("m_pivot", &RectTransform::m_pivot);
}
namespace {
const bool registered = RegisterRectTransform();

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// Recurses together with LayoutSubtree, which calls back here for its own children. Active state
// is not checked, so inactive children are laid out too.
void LayoutTree(GameObject& go) {
    for (const auto& child : go.Children()) {
        if (auto* rect = RectTransform::Of(child->GetTransform())) {
            rect->LayoutSubtree();
        } else {
            LayoutTree(*child);  // a RectTransform further down still needs its pass
        }
    }
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 anchor) { Edit(m_anchorMin, anchor); }

void RectTransform::SetAnchorMax(Vector2 anchor) { Edit(m_anchorMax, anchor); }

// m_laidOut is kept, so a pending Transform move is folded in by this layout instead of being
// lost.
void RectTransform::Edit(Vector2& field, Vector2 value) {
    const bool changed = field != value;
    field = value;
    LayoutSubtree();
    if (changed) ReportChange();  // a value set again changes nothing to lay out
}

Vector2 RectTransform::AnchoredPosition() const {
    if (!m_laidOut) return m_anchoredPosition;
    // With 10 stored, a last layout at 110 and a local position now at 125, the result is 25.
    return m_anchoredPosition + (XY(m_localPosition) - m_laidOut->position);
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot); }

// With sizeDelta 100, pivot 0.5 and anchored position 0, the corners are at -50 and 50. Setting
// -30 makes change 20, the position 10 and sizeDelta 80, which puts them at -30 and 50: the upper
// corner holds.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - OffsetMin();
    Place(AnchoredPosition() + Vector2::Scale(change, Vector2::One - m_pivot), m_sizeDelta - change);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::One - m_pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - OffsetMax();
    // The mirror case: the size grows by the change, and weighting it by the pivot holds the
    // lower-left corner still.
    Place(AnchoredPosition() + Vector2::Scale(change, m_pivot), m_sizeDelta + change);
}

void RectTransform::Place(Vector2 anchoredPosition, Vector2 sizeDelta) {
    m_anchoredPosition = anchoredPosition;
    m_sizeDelta = sizeDelta;
    // The offset setters build their position from AnchoredPosition(), which already includes a
    // pending move; with m_laidOut kept, LayoutSelf would replace that position or add the move
    // twice.
    m_laidOut.reset();  // the new values win over any move not yet folded in
    LayoutSubtree();
    ReportChange();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    m_anchoredPosition = position;
    m_laidOut.reset();  // the new value wins over any move not yet folded in
    LayoutSelf();  // children sit relative to this rectangle, which has not changed
    ReportChange();
}

void RectTransform::SetSizeDelta(Vector2 size) { Edit(m_sizeDelta, size); }

void RectTransform::SetPivot(Vector2 pivot) { Edit(m_pivot, pivot); }

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Engine::Rect r = Rect();
    const Matrix4x4 m = LocalToWorldMatrix();
    return {m.MultiplyPoint3x4(Vector3(r.XMin(), r.YMin(), 0.0f)), m.MultiplyPoint3x4(Vector3(r.XMin(), r.YMax(), 0.0f)),
            m.MultiplyPoint3x4(Vector3(r.XMax(), r.YMax(), 0.0f)), m.MultiplyPoint3x4(Vector3(r.XMax(), r.YMin(), 0.0f))};
}

Engine::Rect RectTransform::WorldRect() const {
    const auto corners = GetWorldCorners();
    Vector2 min = XY(corners[0]);
    Vector2 max = min;
    // Rotation or a negative scale can make any corner the extreme one, so all are compared.
    for (const Vector3& c : corners) {
        min = Vector2::Min(min, XY(c));
        max = Vector2::Max(max, XY(c));
    }
    return Engine::Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    const Vector3 scale = LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;  // no inverse; nothing to hit
    // The screen point serves directly as world x and y, at the element's own depth.
    const Vector3 local = InverseTransformPoint(Vector3(point.x, point.y, Position().z));
    return Rect().Contains(XY(local));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->m_size[i] : 0.0f;
    Vector2 sizeDelta = m_sizeDelta;
    // The layout rule solved for sizeDelta: a parent of 400 with anchors 0.25 to 0.75 contributes
    // 200, so a size of 250 needs 50. Without a parent rectangle the size is sizeDelta itself.
    sizeDelta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    Edit(m_sizeDelta, sizeDelta);
}

// The order matters: the group reads the m_size that LayoutSelf sets, and the children then lay
// out from the fields the group drove.
void RectTransform::LayoutSubtree() {
    LayoutSelf();
    if (m_layoutGroup != nullptr) m_layoutGroup->Arrange();
    LayoutTree(GetGameObject());
}

void RectTransform::DriveFromTopLeft(int axis, float inset, float size) {
    const float edge = axis == 0 ? 0.0f : 1.0f;
    m_anchorMin[axis] = edge;
    m_anchorMax[axis] = edge;
    m_sizeDelta[axis] = size;
    // Local y runs upwards, so an inset from the top is negative. Inset 10, size 40 and pivot 0.5
    // give 30 on x and -30 on y.
    m_anchoredPosition[axis] = axis == 0 ? inset + size * m_pivot.x : -inset - size * (1.0f - m_pivot.y);
    m_laidOut.reset();  // the group places the child, over any move made through the Transform API
}

void RectTransform::ReportToLayoutGroup() {
    const RectTransform* parent = ParentRect();
    if (parent != nullptr && parent->m_layoutGroup != nullptr) ReportChange();
}

const RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = GetGameObject().Parent();
    return parent ? RectTransform::Of(parent->GetTransform()) : nullptr;
}

void RectTransform::LayoutSelf() {
    // A root canvas places this rectangle itself (DriveAsRoot).
    if (m_canvas != nullptr && m_canvas->DrivesItsRect()) return;
    Vector2 boxMin;
    Vector2 boxMax;
    if (const RectTransform* parent = ParentRect()) {
        const Engine::Rect p = parent->Rect();
        boxMin = p.Position() + Vector2::Scale(p.Size(), m_anchorMin);
        boxMax = p.Position() + Vector2::Scale(p.Size(), m_anchorMax);
    }
    // Anchors 0 to 1 in a parent 400 wide with sizeDelta -20 give a width of 380.
    m_size = boxMax - boxMin + m_sizeDelta;
    const Vector2 reference = boxMin + Vector2::Scale(boxMax - boxMin, m_pivot);
    Vector2 local = XY(m_localPosition);
    if (m_laidOut && local != m_laidOut->position) {
        // Moved through the Transform API: the offset moves with it.
        if (reference == m_laidOut->reference) {
            m_anchoredPosition = local - reference;  // exact: the position stays as it was set
        } else {
            // The parent's rectangle or this element's anchors or pivot changed as well, so only
            // the distance moved is kept. Laid out at 100 from reference 90, then moved to 115
            // while the reference became 140, the offset goes from 10 to 25 and the position to
            // 165.
            m_anchoredPosition += local - m_laidOut->position;
            local = reference + m_anchoredPosition;
        }
    } else {
        local = reference + m_anchoredPosition;
    }
    m_localPosition = Vector3(local.x, local.y, m_localPosition.z);
    m_laidOut = LaidOut{local, reference};
}

void RectTransform::DriveAsRoot(Vector2 size, float scale, Vector3 centre) {
    m_anchorMin = Vector2::Zero;
    m_anchorMax = Vector2::Zero;
    m_pivot = Vector2(0.5f, 0.5f);
    m_sizeDelta = size;
    m_size = size;
    const Transform* parent = Parent();
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One;
    // Dividing by the parent's scale makes the world scale come out as `scale`: 2 under a parent
    // at 0.5 needs a local 4. A parent scale of zero leaves the value undivided.
    auto over = [](float a, float b) { return b == 0.0f ? a : a / b; };
    SetLocalScale(Vector3(over(scale, parentScale.x), over(scale, parentScale.y), over(scale, parentScale.z)));
    SetRotation(Quaternion::Identity);
    SetPosition(centre);
    // Read after SetPosition, which settles the local position. Recording the same value in
    // m_laidOut keeps this placement from looking like a pending move.
    m_anchoredPosition = XY(m_localPosition);
    m_laidOut = LaidOut{m_anchoredPosition, Vector2::Zero};
}

}  // namespace Engine::UI
