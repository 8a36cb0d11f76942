/*
 * Works out how many screen pixels one canvas unit covers, and has the canvas on the same object
 * lay out again when a setting changes. ScaleFactorFor depends only on the fields and the screen
 * size passed in, and no result is stored here. The setters and the enable and disable hooks go
 * through Apply, which lays out on the spot, while animated fields only queue a layout.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>

namespace Engine::UI {

bool RegisterCanvasScaler() {
    // The numbers repeat the enumerators' order in the header, so reordering them there means
    // changing them here. The && chain registers the class only after both enums have succeeded.
    return Reflect::RegisterEnum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}) &&
           Reflect::RegisterEnum<ScreenMatchMode>("ScreenMatchMode",
                                                  {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}) &&
           Reflect::Register<CanvasScaler>("CanvasScaler")
               .Field("m_uiScaleMode", &CanvasScaler::m_uiScaleMode)
               .Field("m_scaleFactor", &CanvasScaler::m_scaleFactor)
               .Field("m_referenceResolution", &CanvasScaler::m_referenceResolution)
               .Field("m_screenMatchMode", &CanvasScaler::m_screenMatchMode)
               .Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight);
}
namespace {
const bool registered = RegisterCanvasScaler();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    m_uiScaleMode = mode;
    Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
    m_scaleFactor = factor;
    Apply();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    m_referenceResolution = resolution;
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    m_screenMatchMode = mode;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    m_matchWidthOrHeight = Mathf::Clamp01(match);
    Apply();
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize) return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f;
    const Vector2 ref = m_referenceResolution;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (ref.x <= 0.0f || ref.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float wide = screen.x / ref.x;
    const float high = screen.y / ref.y;
    switch (m_screenMatchMode) {
        case ScreenMatchMode::Expand: return Mathf::Min(wide, high);
        case ScreenMatchMode::Shrink: return Mathf::Max(wide, high);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // On a log scale, so halving one side and doubling the other averages to 1.
    const float blend = Mathf::Lerp(std::log2(wide), std::log2(high), m_matchWidthOrHeight);
    // With a reference of 800 x 600, a 1600 x 600 screen and a match of 0.5, the logs are 1 and 0,
    // the blend is 0.5 and the factor is about 1.41.
    return std::exp2(blend);
}

void CanvasScaler::OnFieldsAnimated() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->QueueLayout();
}

void CanvasScaler::Apply() {
    auto* canvas = GetComponent<Canvas>();
    // A canvas that is not active is skipped; the new value stays in the field, and a root canvas
    // lays out when it is enabled.
    if (canvas != nullptr && canvas->IsActiveAndEnabled()) canvas->UpdateLayout();
}

}  // namespace Engine::UI
