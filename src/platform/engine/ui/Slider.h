#pragma once
// A value between m_minValue and m_maxValue shown by a fill and a handle. Setting the value
// clamps it (and rounds it with m_wholeNumbers), then moves the fill and the handle along
// m_direction: the fill's anchors span 0..t on that axis (t the normalised value; 1-t..1
// when reversed), or, when the fill is a filled Image, its fill amount becomes t and its
// anchors span the whole parent; the handle's anchors sit at t. The other axis spans 0..1.
// A changed value raises OnValueChanged() with it. Pointer dragging is not supported: the
// game sets the value. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIEvent.h"

namespace Engine::UI {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
public:
    float MinValue() const { return m_minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);
    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);

    float Value() const { return m_value; }
    void SetValue(float value);  // raises OnValueChanged when the stored value changes
    void SetValueWithoutNotify(float value);
    // (value - min) / (max - min); 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* FillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    UIEvent<float>& OnValueChanged() { return m_onValueChanged; }

    // Authored values are brought into range, silently.
    void OnEnable() override { Set(m_value, false); }

private:
    friend bool RegisterSlider();
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;
    UIEvent<float> m_onValueChanged{*this, "onValueChanged"};
};

}  // namespace Engine::UI
