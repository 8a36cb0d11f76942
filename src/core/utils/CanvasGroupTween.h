#pragma once
// Fades of a canvas group.

#include "platform/tween/TweenHandle.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Zarvo::Core::Utils {

class CanvasGroupTween {
public:
    // Moves the group's alpha from its value when the tween starts to endValue over duration
    // seconds, with the default easing; stops with the group.
    static Tween::TweenHandle DoAlpha(Engine::UI::CanvasGroup& target, float endValue, float duration);
};

}  // namespace Zarvo::Core::Utils
