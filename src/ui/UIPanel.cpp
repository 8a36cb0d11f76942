/*
 * Runs a panel's show and hide through one shared coroutine, with lambdas choosing the direction.
 * ShowPanel and HidePanel set the transitional state, then StartAnimation launches the routine,
 * which replaces the one remembered in m_animationCoroutine, triggers the animators, waits for
 * them to rest and sets the final state itself. Data and the subscription stage change within the
 * calls, without waiting for the animation to end.
 */
#include "ui/UIPanel.h"

#include "platform/data/Trace.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <numeric>

using Zarvo::Core::Enums::SubscriptionStage;

// A global function, outside the unnamed namespace, because UIPanel befriends it there to expose
// its non-public members.
bool RegisterUIPanel() {
    return Reflect::Register<UIPanel>("UIPanel")
        .Field("m_animators", &UIPanel::m_animators)
        .Inject("UIManager", &UIPanel::m_uiManager)
        .Method("InvokeHidePanel", &UIPanel::InvokeHidePanel);
}

namespace {

const bool registered = RegisterUIPanel();

const char* StateName(UIPanel::PanelState state) {
    switch (state) {
        case UIPanel::PanelState::Hide: return "hide";
        case UIPanel::PanelState::Show: return "show";
        case UIPanel::PanelState::Hiding: return "hiding";
        case UIPanel::PanelState::Showing: return "showing";
    }
    // Reached only by a value outside the enum.
    return "hide";
}

}  // namespace

// Pure virtual in the class, yet the definition is needed: every derived destructor calls it.
UIPanel::~UIPanel() = default;

Engine::UI::Canvas* UIPanel::Canvas() const { return m_canvas.Get(); }
void UIPanel::SetCanvas(Engine::UI::Canvas* canvas) { m_canvas = canvas; }
Engine::UI::CanvasScaler* UIPanel::CanvasScaler() const { return m_canvasScaler.Get(); }
void UIPanel::SetCanvasScaler(Engine::UI::CanvasScaler* canvasScaler) { m_canvasScaler = canvasScaler; }
Engine::Camera* UIPanel::UiCamera() const { return m_uiCamera.Get(); }
void UIPanel::SetUiCamera(Engine::Camera* camera) { m_uiCamera = camera; }

void UIPanel::Initialize(std::shared_ptr<UIPanelData> data) {
    m_stage = SubscriptionStage::Inactive;
    m_baseData = std::move(data);
}

void UIPanel::UpdatePanel(std::shared_ptr<UIPanelData> data) { m_baseData = std::move(data); }

void UIPanel::DeInitialize() {
    m_baseData.reset();
    m_subscribers.FreeSubscribers(SubscriptionStage::Inactive);
    m_stage = SubscriptionStage::None;
}

void UIPanel::ShowPanel(bool showInstance) {
    m_stage = SubscriptionStage::Show;
    SetState(PanelState::Showing);
    StartAnimation([](const UIPanelAnimator& a) { return !a.IsShow(); },
                   [](const UIPanelAnimator& a) { return a.ShowConfig().Delay(); },
                   [showInstance](UIPanelAnimator& a) { a.PlayShow(showInstance); }, PanelState::Show);
}

void UIPanel::HidePanel(bool hideInstance) {
    SetState(PanelState::Hiding);
    StartAnimation([](const UIPanelAnimator& a) { return !a.IsHide(); },
                   [](const UIPanelAnimator& a) { return a.HideConfig().Delay(); },
                   [hideInstance](UIPanelAnimator& a) { a.PlayHide(hideInstance); }, PanelState::Hide);
    // The routine's first step has already run here: animators without a delay are triggered, and
    // a panel with no animators is in Hide before its show-stage subscriptions end.
    m_subscribers.FreeSubscribers(SubscriptionStage::Show);
    m_stage = SubscriptionStage::Inactive;
}

UIManager* UIPanel::UiManager() const { return m_uiManager.Get(); }

void UIPanel::InvokeHidePanel() {
    if (UIManager* manager = m_uiManager.Get()) manager->HidePanel(m_panelId);
}

void UIPanel::StartAnimation(Condition condition, Delay delay, Action action, PanelState state) {
    Engine::RoutineHandle started =
        StartRoutine(AnimationCoroutine(std::move(condition), std::move(delay), std::move(action), state));
    // A routine that reached its state inside the call has ended and is not remembered.
    if (m_state != state) m_animationCoroutine = started;
}

// The callables are taken by value so that they live in the coroutine frame after ShowPanel or
// HidePanel has returned.
Engine::Routine UIPanel::AnimationCoroutine(Condition condition, Delay delay, Action action, PanelState state) {
    // This is still the earlier routine's handle, since StartAnimation stores the new one only
    // after this first step.
    StopRoutine(m_animationCoroutine);
    double elapsed = 0.0;
    std::vector<std::size_t> waiting(m_animators.size());
    std::iota(waiting.begin(), waiting.end(), std::size_t{0});
    while (!waiting.empty()) {
        std::erase_if(waiting, [&](std::size_t i) {
            // With frames of 0.25 s and delays of 0 and 0.5, the first animator is triggered
            // inside the call and the other in the second frame; the slack absorbs rounding in the
            // sum.
            if (elapsed + Engine::Time::kSlack < delay(m_animators[i])) return false;
            action(m_animators[i]);
            return true;
        });
        // Waits even after the last trigger, because an animator acts on it only at its next
        // update and until then reports its old state.
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    while (std::any_of(m_animators.begin(), m_animators.end(), condition)) co_await Engine::NextFrame{};
    m_animationCoroutine = Engine::RoutineHandle();
    SetState(state);
}

void UIPanel::SetState(PanelState state) {
    m_state = state;
    Engine::Trace::Write("ui_panel_state",
                         {{"object", GetGameObject().Path()}, {"panel", m_panelId}, {"state", StateName(state)}});
}
