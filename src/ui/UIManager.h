#pragma once
// The one owner of the UI panels. Callers ask it to show, hide, update or swap a panel by its
// panel id (the GUID of the panel's template); it queues each request as a UIPanelOperation,
// loads the template through the asset provider the first time the panel is needed,
// instantiates it under one of its three roots (message boards, HUD panels, the others)
// through the request's container or its own, and drives the panel's show or hide. A panel
// that has hidden is unloaded (de-initialised and destroyed); the next show loads it again.
// Main thread only.
//
// The queue: requests are dispatched in the order made, as many per frame as there are, but
// none while a template load is in flight; dispatched operations run side by side. A hide
// cuts a running show of the same panel short (the panel shows instantly, the show's callback
// and event never come), and a show a running hide (the panel is not unloaded). A request for
// a panel already loaded starts inside the call; a panel without animators can complete it
// (and raise the event) there too. A template that fails to load, or carries no UIPanel,
// ends its operation without callback or event, and the queue goes on.
//
// Every operation is traced as "ui_panel_operation": queued, started, done, cancelled or
// failed (docs/TRACE.md).

#include "platform/assets/AsyncOperationHandle.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"
#include "platform/rx/Event.h"
#include "shell/base/AssetPathProviderAttribute.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelOperation.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DI {
class Container;
}
namespace Engine {
class Camera;
class Prefab;
}  // namespace Engine
namespace Engine::UI {
class RectTransform;
}
namespace Zarvo::Core::Utils::Meta::Scripts::Assets {
class AssetsProvider;
}

class UIManager : public Engine::Component {
public:
    using Callback = std::function<void()>;
    using Data = std::shared_ptr<UIPanelData>;

    static constexpr std::string_view Name = "ui_manager";

    // A panel finished showing / hiding (before it is unloaded) / a change finished (the id
    // of the panel shown).
    Rx::EventSource<const std::string&>& EventPanelShow() { return m_eventPanelShow; }
    Rx::EventSource<const std::string&>& EventPanelHide() { return m_eventPanelHide; }
    Rx::EventSource<const std::string&>& EventPanelChange() { return m_eventPanelChange; }

    Engine::Camera* UiCamera() const;
    // The queue routine runs.
    bool IsQueue() const { return m_isQueue; }
    // A template load is in flight.
    bool IsWaitLoad() const { return m_isWaitLoad; }

    // The injection method: the container calls it right after making the manager.
    void Initialize(std::shared_ptr<Zarvo::Core::Utils::Meta::Scripts::Assets::AssetsProvider> assetsProvider);

    // `injectContainer` (may be null: the manager's own) instantiates the panel and must
    // outlive the request.
    void ShowPanel(std::string panelGuid, Data data, DI::Container* injectContainer, Callback showAction,
                   bool showInstance);
    // Where a board goes follows from its id alone: these queue a show.
    void ShowMessage(std::string panelGuid, Data data);
    void ShowMessage(std::string panelGuid, Data data, DI::Container* injectContainer, Callback showAction,
                     bool showInstance);
    void HidePanel(std::string panelGuid);
    void HidePanel(std::string panelGuid, Callback hideAction, bool hideInstance);
    void UpdatePanel(std::string panelGuid, Data data);
    // Loads the panel to show, hides and unloads the other, then shows the first.
    void ChangePanel(std::string hidingPanelGuid, std::string showingPanelGuid, Data data);
    void ChangePanel(std::string hidingPanelGuid, std::string showingPanelGuid, Data data,
                     DI::Container* injectContainer, Callback changeAction, bool changeInstance);

    // Loaded and in the state Show (not while showing or hiding).
    bool IsShow(std::string_view panelGuid) const;
    UIPanel* TryGetPanel(std::string_view panelGuid) const;
    template <class T>
    T* TryGetPanel(std::string_view panelGuid) const {
        return dynamic_cast<T*>(TryGetPanel(panelGuid));
    }
    // The first loaded panel of class T, in loading order.
    template <class T>
    T* TryGetPanel() const {
        for (const auto& entry : m_panels) {
            if (T* panel = dynamic_cast<T*>(entry.panel.Get())) return panel;
        }
        return nullptr;
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Set in the template.
    Engine::Handle<Engine::Camera> m_uiCamera;
    Engine::Handle<Engine::UI::RectTransform> m_panelsRoot;
    Engine::Handle<Engine::UI::RectTransform> m_messagesRoot;
    Engine::Handle<Engine::UI::RectTransform> m_hudRoot;
    std::vector<std::string> m_startPanels;

private:
    friend bool RegisterUIManager();

    using Operation = std::shared_ptr<UIPanelOperation>;
    struct LoadedPanel {
        std::string id;
        Engine::Handle<UIPanel> panel;
    };
    struct Running {
        Operation operation;
        Engine::RoutineHandle routine;
    };

    void Enqueue(Operation operation);
    Engine::Routine StartPanelOperation();
    // Ends the queue routine (from inside it).
    void EndQueue();
    void StopPanelOperation(const UIPanelOperation& operation);
    void Dispatch(const Operation& operation);
    Engine::Routine ShowPanelOperation(Operation operation);
    Engine::Routine HidePanelOperation(Operation operation);
    Engine::Routine UpdatePanelOperation(Operation operation);
    Engine::Routine ChangePanelOperation(Operation operation);
    // Starts LoadPanel; the flag turns true once it has finished (at once for a loaded panel).
    std::shared_ptr<bool> RunLoadPanel(const UIPanelOperation& operation);
    Engine::Routine LoadPanel(std::string panelGuid, Data data, DI::Container* injectContainer,
                              std::shared_ptr<bool> finished);
    // The loaded template's copy under its root; false when it carries no UIPanel.
    bool Place(const std::string& panelGuid, const Engine::Prefab& prefab, DI::Container* injectContainer);
    void UnloadPanel(const std::string& panelGuid);
    bool IsPanelMessage(std::string_view panelGuid) const;
    bool IsPanelHUD(std::string_view panelGuid) const;
    // The operation leaves the running ones; the phase is traced.
    void Finish(const UIPanelOperation& operation, const char* phase);
    // The end of an operation whose panel has reached its state: done, with the callback and
    // then `event`; cancelled (false) when the panel went meanwhile.
    bool Complete(const Engine::Handle<UIPanel>& panel, const UIPanelOperation& operation,
                  Rx::Event<const std::string&>& event);

    std::shared_ptr<DI::Container> m_container;
    std::vector<AssetPathProviderAttribute::Provider> m_pathProviderTypes;
    std::shared_ptr<Zarvo::Core::Utils::Meta::Scripts::Assets::AssetsProvider> m_assetsProvider;
    std::vector<LoadedPanel> m_panels;
    std::deque<Operation> m_operationQueue;
    std::vector<Running> m_currentOperations;
    Engine::RoutineHandle m_queueCoroutine;
    bool m_isQueue = false;
    bool m_isWaitLoad = false;
    // Loaded templates stay in memory for the run.
    std::vector<::Assets::AsyncOperationHandle<Engine::Prefab>> m_templates;
    Rx::Event<const std::string&> m_eventPanelShow;
    Rx::Event<const std::string&> m_eventPanelHide;
    Rx::Event<const std::string&> m_eventPanelChange;
};
