#pragma once
// The sizes a layout group gives a child it controls, per axis: the least it may have
// (min), what it asks for (preferred) and its share of what is left over (flexible). A
// value below 0 is unset: min and preferred count as 0 and flexible as 0. With
// m_ignoreLayout the group leaves the element where it is and gives it no place.
// A change through the setters, or the element enabled or disabled, has its canvas lay out
// again in the next layout step. Main thread only.

#include "platform/engine/scene/Component.h"

namespace Engine::UI {

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool value) { Assign(m_ignoreLayout, value); }
    float MinWidth() const { return m_minWidth; }
    void SetMinWidth(float value) { Assign(m_minWidth, value); }
    float MinHeight() const { return m_minHeight; }
    void SetMinHeight(float value) { Assign(m_minHeight, value); }
    float PreferredWidth() const { return m_preferredWidth; }
    void SetPreferredWidth(float value) { Assign(m_preferredWidth, value); }
    float PreferredHeight() const { return m_preferredHeight; }
    void SetPreferredHeight(float value) { Assign(m_preferredHeight, value); }
    float FlexibleWidth() const { return m_flexibleWidth; }
    void SetFlexibleWidth(float value) { Assign(m_flexibleWidth, value); }
    float FlexibleHeight() const { return m_flexibleHeight; }
    void SetFlexibleHeight(float value) { Assign(m_flexibleHeight, value); }

    // Along axis 0 (width) or 1 (height), unset values as 0.
    float Min(int axis) const;
    float Preferred(int axis) const;
    float Flexible(int axis) const;

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }
    void OnFieldsAnimated() override { Changed(); }

private:
    friend bool RegisterLayoutElement();

    template <class T>
    void Assign(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    // Queues the element's tree for the next layout.
    void Changed();

    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
};

}  // namespace Engine::UI
