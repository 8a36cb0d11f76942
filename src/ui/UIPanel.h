#pragma once
// The base of every screen or popup the UI manager loads, shows, hides and unloads by panel
// id. Main thread only.
//
//   state          Hide --ShowPanel--> Showing --every animator rests shown--> Show
//                  Show --HidePanel--> Hiding  --every animator rests hidden--> Hide
//   subscriptions  None --Initialize--> Inactive --ShowPanel--> Show --HidePanel--> Inactive
//                  --DeInitialize--> None
//
// What a panel subscribes after the base Initialize lives until DeInitialize; after the base
// ShowPanel, until the next HidePanel, which ends it at once, before the hide animation. A
// subscription made at None is never ended by the panel.
//
// ShowPanel and HidePanel run the animation routine: its first step runs inside the call,
// stops the routine of an earlier show or hide (whose target state is then never set) and
// triggers every animator whose delay is 0; the others are triggered in the first frame whose
// summed frame times reach their delay. One frame after the last trigger, and every frame
// after, the routine looks at all the animators; once none is still short of the target, the
// panel takes the target state. Without animators that happens inside the call.
//
// Every state change is written to the trace ("ui_panel_state"). Concrete panels override the
// operations and call the base first.

#include "core/enums/SubscriptionStage.h"
#include "core/utils/ClassCheck.h"
#include "core/utils/StagedSubscriptions.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"
#include "platform/reflect/ValueType.h"
#include "ui/UIPanelAnimator.h"
#include "ui/UIPanelData.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class UIManager;

namespace Engine {
class Camera;
}
namespace Engine::UI {
class Canvas;
class CanvasScaler;
}  // namespace Engine::UI

class UIPanel : public Engine::Component, public Zarvo::Core::Utils::StagedSubscriptions {
public:
    enum class PanelState { Hide = 0, Show = 1, Hiding = 2, Showing = 3 };

    using Condition = std::function<bool(const UIPanelAnimator&)>;
    using Delay = std::function<float(const UIPanelAnimator&)>;
    using Action = std::function<void(UIPanelAnimator&)>;

    ~UIPanel() override = 0;

    // The manager that loaded the panel (injected).
    UIManager* UiManager() const;
    // Set by the manager when it loads the panel.
    const std::string& PanelId() const { return m_panelId; }
    void SetPanelId(std::string panelId) { m_panelId = std::move(panelId); }
    // The canvas and canvas scaler of the root the panel was loaded under, and the UI camera.
    Engine::UI::Canvas* Canvas() const;
    void SetCanvas(Engine::UI::Canvas* canvas);
    Engine::UI::CanvasScaler* CanvasScaler() const;
    void SetCanvasScaler(Engine::UI::CanvasScaler* canvasScaler);
    Engine::Camera* UiCamera() const;
    void SetUiCamera(Engine::Camera* camera);

    // The data of the last Initialize or UpdatePanel; empty after DeInitialize.
    const std::shared_ptr<UIPanelData>& BaseData() const { return m_baseData; }
    PanelState State() const { return m_state; }
    const std::vector<UIPanelAnimator>& Animators() const { return m_animators; }

    // Before each show, also of a panel already loaded.
    virtual void Initialize(std::shared_ptr<UIPanelData> data);
    // New data for a panel that stays on screen.
    virtual void UpdatePanel(std::shared_ptr<UIPanelData> data);
    // Just before the panel is destroyed.
    virtual void DeInitialize();
    // Every frame while the panel is loaded.
    virtual void Tick() {}
    // The instant flag makes every animator play instantly.
    virtual void ShowPanel(bool showInstance);
    virtual void HidePanel(bool hideInstance);
    // Asks the manager to hide this panel: for a close button.
    void InvokeHidePanel();

protected:
    // The shared animation routine (see the top of the file): `action` for each animator once
    // `delay` has passed, then frames until no animator meets `condition`, then `state`.
    Engine::Routine AnimationCoroutine(Condition condition, Delay delay, Action action, PanelState state);

    // Set in the template.
    std::vector<UIPanelAnimator> m_animators;

private:
    friend bool RegisterUIPanel();

    void StartAnimation(Condition condition, Delay delay, Action action, PanelState state);
    void SetState(PanelState state);

    Engine::Handle<UIManager> m_uiManager;
    std::string m_panelId;
    std::shared_ptr<UIPanelData> m_baseData;
    PanelState m_state = PanelState::Hide;
    Engine::Handle<Engine::UI::Canvas> m_canvas;
    Engine::Handle<Engine::UI::CanvasScaler> m_canvasScaler;
    Engine::Handle<Engine::Camera> m_uiCamera;
    Engine::RoutineHandle m_animationCoroutine;
};

// A panel with data of class T (a UIPanelData). Data of another class is an error: it is
// logged, naming the panel, and Data stays empty (BaseData still holds what was given).
template <class T>
class UiPanel : public UIPanel {
public:
    const std::shared_ptr<T>& Data() const { return m_data; }

    void Initialize(std::shared_ptr<UIPanelData> data) override {
        UIPanel::Initialize(data);
        m_data = Convert(data);
    }
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override {
        UIPanel::UpdatePanel(data);
        m_data = Convert(data);
    }
    void DeInitialize() override {
        m_data.reset();
        UIPanel::DeInitialize();
    }

private:
    std::shared_ptr<T> Convert(const std::shared_ptr<UIPanelData>& data) const {
        return Zarvo::Core::Utils::CastOrEmpty<T>(data, Reflect::ShortName(typeid(*this)), "panel data");
    }

    std::shared_ptr<T> m_data;
};
