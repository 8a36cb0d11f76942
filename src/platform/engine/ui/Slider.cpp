/*
 * Keeps a value inside a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Changes to the value, the range or the whole-number rule all pass through Set, which
 * clamps, stores, redraws and then notifies. Changing the direction or a rectangle only redraws,
 * since the value stays the same.
 */
#include "platform/engine/ui/Slider.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>

namespace Engine::UI {

bool RegisterSlider() {
    Reflect::RegisterEnum<SliderDirection>(
        "SliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    Reflect::Register<Slider> registration("Slider");
    registration.Field("m_minValue", &Slider::m_minValue)
        .Field("m_maxValue", &Slider::m_maxValue)
        .Field("m_wholeNumbers", &Slider::m_wholeNumbers)
        .Field("m_value", &Slider::m_value)
        .Field("m_direction", &Slider::m_direction)
        .Field("m_fillRect", &Slider::m_fillRect)
        .Field("m_handleRect", &Slider::m_handleRect);
    registration.Info().fields.push_back(UIEvent<float>::Field("m_onValueChanged", &Slider::m_onValueChanged));
    return true;
}
namespace {
const bool registered = RegisterSlider();
}

void Slider::SetMinValue(float value) {
    m_minValue = value;
    // Reapplies the current value to the new range. With value 3, raising the minimum to 5 moves
    // the value to 5 and raises the change event.
    Set(m_value, true);
}

void Slider::SetMaxValue(float value) {
    m_maxValue = value;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}

void Slider::SetDirection(SliderDirection direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    // An empty range has no position to compute and would mean dividing by zero, so it counts as
    // the start.
    if (m_maxValue == m_minValue) return 0.0f;
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(m_minValue, m_maxValue, t)); }

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The bounds are ordered first, so a minimum above the maximum still gives a valid clamp
    // range.
    float v = Mathf::Clamp(value, Mathf::Min(m_minValue, m_maxValue), Mathf::Max(m_minValue, m_maxValue));
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    const bool changed = clamped != m_value;
    m_value = clamped;
    // Redrawn even when the value is unchanged, because a new range moves the normalized position:
    // 5 sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20. Listeners run last and see the stored value
    // and the updated rectangles.
    UpdateVisuals();
    if (changed && notify) m_onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const bool vertical = m_direction == SliderDirection::BottomToTop || m_direction == SliderDirection::TopToBottom;
    const bool reversed = m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = NormalizedValue();
    if (RectTransform* fill = m_fillRect.Get()) {
        Vector2 min = Vector2::Zero;
        Vector2 max = Vector2::One;
        auto* image = fill->GetGameObject().GetComponent<Image>();
        if (image != nullptr && image->Type() == ImageType::Filled) {
            // A filled image shows the amount by cutting its sprite, so its rectangle keeps the
            // full anchors.
            image->SetFillAmount(t);
        } else if (reversed) {
            // At t = 0.3 a reversed fill spans 0.7 to 1 along the axis, while a forward one spans
            // 0 to 0.3.
            min[axis] = 1.0f - t;
        } else {
            max[axis] = t;
        }
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        Vector2 min = Vector2::Zero;
        Vector2 max = Vector2::One;
        // Both anchors meet at one point along the axis, so the handle's length there comes from
        // its size delta alone; across the axis it stretches with the parent.
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

}  // namespace Engine::UI
