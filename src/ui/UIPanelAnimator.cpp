/*
 * Turns a show or hide call into animator parameters and tells whether the element has come to
 * rest. Both directions go through Play and differ in the config used and the trigger set. No
 * progress is stored here: IsShow and IsHide read the animator's current state, so a caller polls
 * them after playing.
 */
#include "ui/UIPanelAnimator.h"

#include "platform/data/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

using HorizontalAlign = UIPanelAnimator::MoveHorizontalAlign;
using VerticalAlign = UIPanelAnimator::MoveVerticalAlign;

// The && chain runs left to right, so both enums are registered before Config, whose fields use
// them, and Config before the class holding it. The numbers must match the enumerators.
const bool registered =
    Reflect::RegisterEnum<HorizontalAlign>("UIPanelAnimator.MoveHorizontalAlign",
                                           {{"Center", 0}, {"Left", 1}, {"Right", 2}}) &&
    Reflect::RegisterEnum<VerticalAlign>("UIPanelAnimator.MoveVerticalAlign",
                                         {{"Center", 0}, {"Top", 1}, {"Bottom", 2}}) &&
    Reflect::Register<UIPanelAnimator::Config>("UIPanelAnimator.Config")
        .Field("m_delay", &UIPanelAnimator::Config::m_delay)
        .Field("m_speed", &UIPanelAnimator::Config::m_speed)
        .Field("m_useInstance", &UIPanelAnimator::Config::m_useInstance)
        .Field("m_useScale", &UIPanelAnimator::Config::m_useScale)
        .Field("m_horizontalAlign", &UIPanelAnimator::Config::m_horizontalAlign)
        .Field("m_verticalAlign", &UIPanelAnimator::Config::m_verticalAlign) &&
    Reflect::Register<UIPanelAnimator>("UIPanelAnimator")
        .Field("m_animator", &UIPanelAnimator::m_animator)
        .Field("m_showConfig", &UIPanelAnimator::m_showConfig)
        .Field("m_hideConfig", &UIPanelAnimator::m_hideConfig);

}  // namespace

Engine::Animator* UIPanelAnimator::Animator() const { return m_animator.Get(); }

// Logs only when there was an animator to play; PlayHide ignores that result and logs nothing.
void UIPanelAnimator::PlayShow(bool showInstance) {
    if (Engine::Animator* animator = Play(m_showConfig, showInstance, kPlayShow, kPlayHide)) {
        Engine::Debug::LogWarning("m_animator.SetTrigger(\"play_show\"); m_animator={} (Animator)", animator->Name());
    }
}

void UIPanelAnimator::PlayHide(bool hideInstance) { Play(m_hideConfig, hideInstance, kPlayHide, kPlayShow); }

Engine::Animator* UIPanelAnimator::Play(const Config& config, bool instance, std::string_view set,
                                        std::string_view reset) const {
    Engine::Animator* animator = m_animator.Get();
    if (animator == nullptr) return nullptr;
    animator->SetSpeed(config.m_speed);
    // The config can force instant play but not prevent it: a false flag with m_useInstance true
    // still gives true.
    animator->SetBool(kUseInstance, instance || config.m_useInstance);
    animator->SetInteger(kHorizontalAlign, static_cast<int>(config.m_horizontalAlign));
    animator->SetInteger(kVerticalAlign, static_cast<int>(config.m_verticalAlign));
    animator->SetBool(kUseScale, config.m_useScale);
    // A hide followed by a show before the animator's next update would otherwise leave both
    // triggers set.
    animator->ResetTrigger(reset);
    animator->SetTrigger(set);
    return animator;
}

bool UIPanelAnimator::IsShow() const { return RestsIn(kShowState); }
bool UIPanelAnimator::IsHide() const { return RestsIn(kHideState); }

// Without an animator both IsShow and IsHide are true, so an empty entry never holds up the
// panel's routine.
bool UIPanelAnimator::RestsIn(std::string_view state) const {
    Engine::Animator* animator = m_animator.Get();
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}
