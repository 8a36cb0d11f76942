/*
 * Fades through a getter and a setter that hold a bare pointer to the group, which is why the
 * group is also passed as the tween's last argument.
 */
#include "core/utils/CanvasGroupTween.h"

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/Tween.h"

namespace Zarvo::Core::Utils {

Tween::TweenHandle CanvasGroupTween::DoAlpha(Engine::UI::CanvasGroup& target, float endValue, float duration) {
    Engine::UI::CanvasGroup* group = &target;
    return Tween::To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); }, endValue,
                     duration, group);
}

}  // namespace Zarvo::Core::Utils
