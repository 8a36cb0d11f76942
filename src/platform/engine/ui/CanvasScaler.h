#pragma once
// The scale factor of the canvas on the same object (root screen-space canvases only):
// ConstantPixelSize uses m_scaleFactor; ScaleWithScreenSize fits m_referenceResolution to
// the screen, matching its width (m_matchWidthOrHeight 0), its height (1) or a blend taken
// on a log scale, or choosing the smaller (Expand) or larger (Shrink) of the two ratios.
// Changes through the setters apply at once; animated fields at the canvas's next layout.
// Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/math/Vector2.h"

namespace Engine::UI {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode UiScaleMode() const { return m_uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    float ScaleFactor() const { return m_scaleFactor; }  // ConstantPixelSize
    void SetScaleFactor(float factor);
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode GetScreenMatchMode() const { return m_screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

    // The factor for a screen of `screen` pixels; 1 for sizes it cannot divide by.
    float ScaleFactorFor(Vector2 screen) const;

    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }
    void OnFieldsAnimated() override;

private:
    friend bool RegisterCanvasScaler();
    void Apply();

    ScaleMode m_uiScaleMode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_matchWidthOrHeight = 0.0f;
};

}  // namespace Engine::UI
