/*
 * Converts the device's safe area from pixels into canvas units and writes it as the corner
 * offsets of one UI rectangle. ResizeSafeArea does all the work; Awake calls it once, and the two
 * DeviceChange subscriptions call it again between OnEnable and OnDisable. It recomputes both
 * offsets from scratch, so repeated calls do not add up.
 */
#include "core/utils/UIScreenSafeArea.h"

#include "core/utils/DeviceChange.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Utils {
namespace {

const bool registered = Reflect::Register<UIScreenSafeArea>("UIScreenSafeArea")
                            .Field("m_CanvasScaler", &UIScreenSafeArea::m_CanvasScaler)
                            .Field("m_TargetRectTransform", &UIScreenSafeArea::m_TargetRectTransform)
                            .Field("m_LeftSide", &UIScreenSafeArea::m_LeftSide)
                            .Field("m_RightSide", &UIScreenSafeArea::m_RightSide)
                            .Field("m_UpSide", &UIScreenSafeArea::m_UpSide)
                            .Field("m_BottomSide", &UIScreenSafeArea::m_BottomSide);

}  // namespace

void UIScreenSafeArea::ResizeSafeArea() {
    // Handles left unset are looked up here and then kept, so later calls reuse them. A failed
    // lookup is tried again on the next call.
    if (!m_CanvasScaler) m_CanvasScaler = GetGameObject().GetComponentInParent<Engine::UI::CanvasScaler>();
    if (!m_TargetRectTransform) m_TargetRectTransform = Engine::UI::RectTransform::Of(GetTransform());
    Engine::UI::CanvasScaler* scaler = m_CanvasScaler.Get();
    Engine::UI::RectTransform* target = m_TargetRectTransform.Get();
    if (scaler == nullptr || target == nullptr) return;

    const Engine::Rect safe = GetScreenSafeArea();
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    // The reference resolution stands for the canvas on both axes.
    const Engine::Vector2 r = scaler->ReferenceResolution();
    const Engine::Vector2 lowerLeft(m_LeftSide ? safe.x / w * r.x : 0.0f, m_BottomSide ? safe.y / h * r.y : 0.0f);
    // The top and right offsets are negative because they pull the corner inward. With a screen
    // 2000 wide, a safe area from x 100 with width 1800 and a reference width of 1000, the right
    // offset is -(100 / 2000 * 1000) = -50.
    const Engine::Vector2 upperRight(m_RightSide ? -((w - safe.width - safe.x) / w * r.x) : 0.0f,
                                     m_UpSide ? -((h - safe.height - safe.y) / h * r.y) : 0.0f);
    target->SetOffsetMin(lowerLeft);
    target->SetOffsetMax(upperRight);
}

Engine::Rect UIScreenSafeArea::GetScreenSafeArea() const { return Engine::Screen::SafeArea(); }

// Both callbacks capture this, so the subscriptions must not outlive the enabled component;
// OnDisable ends them.
void UIScreenSafeArea::OnEnable() {
    m_onOrientation = DeviceChange::OnOrientationChange().Add([this](Engine::DeviceOrientation) { ResizeSafeArea(); });
    m_onResolution = DeviceChange::OnResolutionChange().Add([this](Engine::Vector2) { ResizeSafeArea(); });
}

void UIScreenSafeArea::OnDisable() {
    m_onOrientation.Dispose();
    m_onResolution.Dispose();
}

}  // namespace Zarvo::Core::Utils
