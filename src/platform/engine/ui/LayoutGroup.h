#pragma once
// Lays its children out in a row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup)
// inside its own rectangle, minus the padding, `m_spacing` apart, first child at the left
// or the top. Main thread only.
//
// The children taken are the active ones with a RectTransform, but for those whose
// LayoutElement ignores layout. Per axis a child counts as:
//   not controlled   its rect's size as min and preferred, flexible 0;
//   controlled       its LayoutElement's min, preferred and flexible (0 for unset ones, and
//                    for a child without one: no text or image is measured, so a layout is
//                    the same with and without a window);
// and force expand makes its flexible at least 1. Along the row or column the children get
// min sizes when the space is short, grow towards preferred sizes as it allows, then share
// what is left by flexible size; across it each gets the inner size, kept between its min
// and (without flexible size) its preferred size. A controlled child is given that size; one
// not controlled keeps its size and sits in its cell by `m_childAlignment`. When the
// children leave room over and none is flexible, `m_childAlignment` places the whole run.
// The group sets each child's anchors to its rectangle's top-left, its anchored position,
// and its size where it controls it.
//
// When: the group's rectangle arranges its children each time it is laid out (see
// RectTransform.h), so a change to a child, to its LayoutElement, to a child's active state,
// or to the group (its setters, animated fields, enabling) lays the row out again in the
// canvas's next layout step; Rebuild() does it at once.

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Text.h"

namespace Engine::UI {

class RectTransform;

struct RectOffset {
    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;

    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
public:
    RectOffset Padding() const { return m_padding; }
    void SetPadding(RectOffset padding) { Assign(m_padding, padding); }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { Assign(m_spacing, spacing); }
    TextAnchor ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { Assign(m_childAlignment, alignment); }
    bool ChildControlWidth() const { return m_childControlWidth; }
    void SetChildControlWidth(bool value) { Assign(m_childControlWidth, value); }
    bool ChildControlHeight() const { return m_childControlHeight; }
    void SetChildControlHeight(bool value) { Assign(m_childControlHeight, value); }
    bool ChildForceExpandWidth() const { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { Assign(m_childForceExpandWidth, value); }
    bool ChildForceExpandHeight() const { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { Assign(m_childForceExpandHeight, value); }

    // Lays out the group's rectangle and everything below it now, as the canvas's layout
    // step would; for code that reads the children's places in the frame it changed them.
    void Rebuild();
    // Places the children in the group's rectangle as last laid out; called by that layout.
    void Arrange();

    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsAnimated() override { Changed(); }

protected:
    // A column rather than a row.
    virtual bool Vertical() const = 0;

private:
    friend bool RegisterLayoutGroups();

    template <class T>
    void Assign(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    // Queues the group's tree for the next layout.
    void Changed();
    void ArrangeAlong(RectTransform& rect, int axis);

    RectOffset m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;
    bool m_childForceExpandWidth = false;
    bool m_childForceExpandHeight = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
protected:
    bool Vertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
protected:
    bool Vertical() const override { return true; }
};

}  // namespace Engine::UI
