#pragma once
// Keeps a UI rectangle inside the screen's safe area (clear of notches and rounded corners):
// each edge that is on is inset by the part of the screen outside the safe area on that
// side, measured in the canvas scaler's reference resolution. Fits once when it wakes and
// again on every resolution or orientation change while it is enabled. Without a canvas
// scaler in reach it does nothing. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/math/Rect.h"
#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"

namespace Engine::UI {
class CanvasScaler;
class RectTransform;
}  // namespace Engine::UI

namespace Zarvo::Core::Utils {

class UIScreenSafeArea : public Engine::Component {
public:
    void ResizeSafeArea();
    // In screen pixels, origin bottom-left.
    Engine::Rect GetScreenSafeArea() const;

    void Awake() override { ResizeSafeArea(); }
    void OnEnable() override;
    void OnDisable() override;

    // Empty: the nearest in the parents, the component's own.
    Engine::Handle<Engine::UI::CanvasScaler> m_CanvasScaler;
    Engine::Handle<Engine::UI::RectTransform> m_TargetRectTransform;
    bool m_LeftSide = true;
    bool m_RightSide = true;
    bool m_UpSide = true;
    bool m_BottomSide = true;

private:
    Rx::Subscription m_onResolution;
    Rx::Subscription m_onOrientation;
};

}  // namespace Zarvo::Core::Utils
