/*
 * Places the children of a row or column, one axis at a time. A rectangle being laid out calls
 * Arrange, which runs ArrangeAlong for x and then y; each run gathers the children that take part,
 * measures them, and writes anchors, size and position into their rect transforms. Those writes
 * only set fields, so the children must lay themselves out afterwards, which
 * RectTransform::LayoutSubtree makes them do once Arrange returns. OnEnable and OnDisable maintain
 * the pointer through which the rectangle finds its group.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace Engine::UI {

bool RegisterLayoutGroups() {
    return Reflect::Register<RectOffset>("RectOffset")
               .Field("m_left", &RectOffset::m_left)
               .Field("m_right", &RectOffset::m_right)
               .Field("m_top", &RectOffset::m_top)
               .Field("m_bottom", &RectOffset::m_bottom) &&
           Reflect::Register<LayoutGroup>("LayoutGroup")
               .Field("m_padding", &LayoutGroup::m_padding)
               .Field("m_spacing", &LayoutGroup::m_spacing)
               .Field("m_childAlignment", &LayoutGroup::m_childAlignment)
               .Field("m_childControlWidth", &LayoutGroup::m_childControlWidth)
               .Field("m_childControlHeight", &LayoutGroup::m_childControlHeight)
               .Field("m_childForceExpandWidth", &LayoutGroup::m_childForceExpandWidth)
               .Field("m_childForceExpandHeight", &LayoutGroup::m_childForceExpandHeight) &&
           Reflect::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<LayoutGroup>() &&
           Reflect::Register<VerticalLayoutGroup>("VerticalLayoutGroup").Base<LayoutGroup>();
}
namespace {
const bool registered = RegisterLayoutGroups();

struct Sizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

struct Child {
    RectTransform* rect;
    const LayoutElement* element;  // enabled, or null
};

// Mathf-style clamp: `low` wins over a `high` below it.
float Clamp(float value, float low, float high) {
    if (value < low) return low;
    return value > high ? high : value;
}

}  // namespace

void LayoutGroup::Changed() { GetTransform().ReportChange(); }

void LayoutGroup::OnEnable() {
    if (RectTransform* rect = RectTransform::Of(GetTransform())) rect->m_layoutGroup = this;
    Changed();
}

void LayoutGroup::OnDisable() {
    // Cleared only while it still names this group, so another group enabled on the same object
    // since then keeps its place.
    if (RectTransform* rect = RectTransform::Of(GetTransform()); rect != nullptr && rect->m_layoutGroup == this) {
        rect->m_layoutGroup = nullptr;
    }
}

void LayoutGroup::Rebuild() {
    // Runs the full subtree layout rather than Arrange alone: Arrange reads this rectangle's
    // m_size, and the children act on their driven fields only when they are laid out.
    if (RectTransform* rect = RectTransform::Of(GetTransform())) rect->LayoutSubtree();
}

void LayoutGroup::Arrange() {
    RectTransform* rect = RectTransform::Of(GetTransform());
    if (rect == nullptr) return;
    ArrangeAlong(*rect, 0);
    ArrangeAlong(*rect, 1);
}

void LayoutGroup::ArrangeAlong(RectTransform& rect, int axis) {
    std::vector<Child> children;
    for (const auto& object : GetGameObject().Children()) {
        RectTransform* child = object->ActiveSelf() ? RectTransform::Of(object->GetTransform()) : nullptr;
        if (child == nullptr) continue;
        const auto* element = object->GetComponent<LayoutElement>();
        // A disabled LayoutElement counts as absent: its IgnoreLayout is not consulted, and the
        // child still takes part.
        if (element != nullptr && !element->Enabled()) element = nullptr;
        if (element != nullptr && element->IgnoreLayout()) continue;
        children.push_back({child, element});
    }
    // The totals below take one gap off at the end, which assumes at least one child.
    if (children.empty()) return;

    const float size = rect.m_size[axis];
    const float start = static_cast<float>(axis == 0 ? m_padding.m_left : m_padding.m_top);
    const float padding = start + static_cast<float>(axis == 0 ? m_padding.m_right : m_padding.m_bottom);
    const bool control = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool expand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    // Positions run from the left and from the top: upper and left alignments are 0.
    const int anchor = static_cast<int>(m_childAlignment);
    // TextAnchor counts row by row in threes, so MiddleRight (5) gives column 2, or 1.0 on x, and
    // row 1, or 0.5 on y.
    const float alignment = static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;

    const auto sizeOf = [&](const RectTransform& child) {
        // Worked out from the child's fields and this rectangle's new size, because the child's
        // own m_size is still that of its previous layout.
        return child.m_sizeDelta[axis] + rect.m_size[axis] * (child.m_anchorMax[axis] - child.m_anchorMin[axis]);
    };
    const auto sizesOf = [&](const Child& child) {
        Sizes s;
        if (!control) {
            s.min = s.preferred = sizeOf(*child.rect);
        } else if (child.element != nullptr) {
            s.min = child.element->Min(axis);
            s.preferred = std::max(s.min, child.element->Preferred(axis));
            s.flexible = child.element->Flexible(axis);
        }
        // Applies to uncontrolled children too: their cell grows while their own size stays.
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        return s;
    };
    const auto place = [&](RectTransform& child, float position, float childSize) {
        // An uncontrolled child of 40 in a cell of 100, centred, is shifted by (100 - 40) * 0.5 =
        // 30.
        const float actual = control ? childSize : sizeOf(child);
        child.DriveFromTopLeft(axis, position + (control ? 0.0f : (childSize - actual) * alignment), actual);
    };

    if ((axis == 1) != Vertical()) {
        // Across the run: each child on its own.
        const float inner = size - padding;
        for (const Child& child : children) {
            const Sizes s = sizesOf(child);
            // With size 200, padding 10 + 10 and a child of min 50, preferred 120 and no flexible
            // size, inner is 180 and space 120; centred, the child starts at 10 + (200 - 120 - 20)
            // * 0.5 = 40.
            const float space = Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            place(*child.rect, start + (size - space - padding) * alignment, space);
        }
        return;
    }

    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (const Child& child : children) {
        const Sizes s = sizesOf(child);
        totalMin += s.min + m_spacing;
        totalPreferred += s.preferred + m_spacing;
        totalFlexible += s.flexible;
    }
    // The loop added a gap after each child, but the last one has none.
    totalMin -= m_spacing;
    totalPreferred = std::max(totalMin, totalPreferred - m_spacing);

    float position = start;
    float perFlexible = 0.0f;
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible > 0.0f) {
            perFlexible = surplus / totalFlexible;
        } else {
            position += surplus * alignment;
        }
    }
    // The share of the way from min to preferred sizes: totals of 100 and 300 in a size of 200
    // give 0.5. Below the total min it is 0, so the children overrun the rectangle. Equal totals
    // would divide by zero; 0 serves there because min and preferred then match.
    const float towardsPreferred =
        totalMin != totalPreferred ? Clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 0.0f;
    for (const Child& child : children) {
        const Sizes s = sizesOf(child);
        // In a size of 300 with spacing 10 and no padding, two children of preferred 100 and
        // flexible 1 and 2 leave a surplus of 90, so 30 per flexible unit: they get 130 and 160,
        // which fill the row with the gap.
        const float childSize = s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
        place(*child.rect, position, childSize);
        position += childSize + m_spacing;
    }
}

}  // namespace Engine::UI
