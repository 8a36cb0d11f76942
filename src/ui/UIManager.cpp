/*
 * Carries out requests to show, hide, update and change panels through one queue. Enqueue appends
 * an operation; StartPanelOperation takes them in order, ends an opposite one still running for
 * the same panel and starts the operation's own routine. Only loading holds the queue back,
 * through m_isWaitLoad, so the animations of several operations may overlap. m_panels lists the
 * loaded panels and m_currentOperations the running operations. Panels are held by handle across
 * frames, because one may be destroyed while a routine waits.
 */
#include "ui/UIManager.h"

#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/base/AssetsProvider.h"

#include <algorithm>

using Zarvo::Core::Utils::Meta::Scripts::Assets::AssetsProvider;
using Type = UIPanelOperation::OperationType;

bool RegisterUIManager() {
    return Reflect::Register<UIManager>("UIManager")
        .Field("m_uiCamera", &UIManager::m_uiCamera)
        .Field("m_panelsRoot", &UIManager::m_panelsRoot)
        .Field("m_messagesRoot", &UIManager::m_messagesRoot)
        .Field("m_hudRoot", &UIManager::m_hudRoot)
        .Field("m_startPanels", &UIManager::m_startPanels)
        .Inject("m_container", &UIManager::m_container)
        .InjectMethod("Initialize", &UIManager::Initialize);
}

namespace {

// Runs during static initialization, which puts the class in the registry before it is looked up
// by name.
const bool registered = RegisterUIManager();

const char* TypeName(Type type) {
    switch (type) {
        case Type::ShowPanel: return "show";
        case Type::HidePanel: return "hide";
        case Type::UpdatePanel: return "update";
        case Type::ChangePanel: return "change";
    }
    return "unknown";
}

void Trace(const UIPanelOperation& operation, const char* phase) {
    Engine::Trace::Json fields = {{"operation", TypeName(operation.Type)}, {"panel", operation.PanelId}, {"phase", phase}};
    if (operation.Type == Type::ChangePanel) fields["hide_panel"] = operation.HidePanelId;
    Engine::Trace::Write("ui_panel_operation", std::move(fields));
}

// Checked at once, then once a frame; false when the panel went meanwhile.
bool Reached(const Engine::Handle<UIPanel>& panel, UIPanel::PanelState state) {
    // A panel that is gone counts as reached, so that a waiting routine ends instead of polling
    // for ever. Callers must therefore test the handle again after the wait.
    return panel.Get() == nullptr || panel->State() == state;
}

}  // namespace

Engine::Camera* UIManager::UiCamera() const { return m_uiCamera.Get(); }

void UIManager::Initialize(std::shared_ptr<AssetsProvider> assetsProvider) {
    m_assetsProvider = std::move(assetsProvider);
    // Read once here; until then the list is empty, and Place would put every panel under
    // m_panelsRoot.
    m_pathProviderTypes = AssetPathProviderAttribute::Providers();
}

// [SECTION] Requests

void UIManager::ShowPanel(std::string panelGuid, Data data, DI::Container* injectContainer, Callback showAction,
                          bool showInstance) {
    // The container is kept as a plain pointer and used only when the panel is placed, which may
    // be some frames later, so it must live until then.
    Enqueue(std::make_shared<UIPanelOperation>(Type::ShowPanel, std::move(panelGuid), std::move(data), injectContainer,
                                               std::move(showAction), showInstance));
}

void UIManager::ShowMessage(std::string panelGuid, Data data) {
    ShowMessage(std::move(panelGuid), std::move(data), nullptr, {}, false);
}

void UIManager::ShowMessage(std::string panelGuid, Data data, DI::Container* injectContainer, Callback showAction,
                            bool showInstance) {
    // A message is an ordinary show; Place picks the messages root from the id, not from which
    // method was called.
    ShowPanel(std::move(panelGuid), std::move(data), injectContainer, std::move(showAction), showInstance);
}

void UIManager::HidePanel(std::string panelGuid) { HidePanel(std::move(panelGuid), {}, false); }

void UIManager::HidePanel(std::string panelGuid, Callback hideAction, bool hideInstance) {
    Enqueue(std::make_shared<UIPanelOperation>(Type::HidePanel, std::move(panelGuid), std::move(hideAction), hideInstance));
}

void UIManager::UpdatePanel(std::string panelGuid, Data data) {
    Enqueue(std::make_shared<UIPanelOperation>(Type::UpdatePanel, std::move(panelGuid), std::move(data)));
}

void UIManager::ChangePanel(std::string hidingPanelGuid, std::string showingPanelGuid, Data data) {
    ChangePanel(std::move(hidingPanelGuid), std::move(showingPanelGuid), std::move(data), nullptr, {}, false);
}

void UIManager::ChangePanel(std::string hidingPanelGuid, std::string showingPanelGuid, Data data,
                            DI::Container* injectContainer, Callback changeAction, bool changeInstance) {
    Enqueue(std::make_shared<UIPanelOperation>(Type::ChangePanel, std::move(hidingPanelGuid), std::move(showingPanelGuid),
                                               std::move(data), injectContainer, std::move(changeAction),
                                               changeInstance));
}

// [SECTION] Queries

bool UIManager::IsShow(std::string_view panelGuid) const {
    const UIPanel* panel = TryGetPanel(panelGuid);
    // True only once the show has finished: a panel that is loaded but still animating gives
    // false.
    return panel != nullptr && panel->State() == UIPanel::PanelState::Show;
}

UIPanel* UIManager::TryGetPanel(std::string_view panelGuid) const {
    for (const auto& entry : m_panels) {
        // The entry may outlive its panel, in which case the handle gives null just as an unknown
        // id does.
        if (entry.id == panelGuid) return entry.panel.Get();
    }
    return nullptr;
}

// [SECTION] Lifecycle

void UIManager::Start() {
    // These go through the same queue as later requests, so a second start panel waits while the
    // first one's template loads.
    for (const std::string& id : m_startPanels) ShowPanel(id, nullptr, nullptr, {}, false);
}

void UIManager::Update() {
    // A tick may complete an operation that unloads a panel: tick the panels loaded now.
    std::vector<Engine::Handle<UIPanel>> panels;
    for (const auto& entry : m_panels) panels.push_back(entry.panel);
    for (const auto& panel : panels) {
        // An earlier panel's tick may have destroyed this one, so the handle is resolved just
        // before use.
        if (UIPanel* alive = panel.Get()) alive->Tick();
    }
}

void UIManager::OnDestroy() {
    // Routines stop first, so that none resumes on the queue and panels cleared below. Operations
    // still waiting or running are dropped without their callbacks.
    StopAllRoutines();
    m_operationQueue.clear();
    m_currentOperations.clear();
    m_queueCoroutine = Engine::RoutineHandle();
    m_isQueue = false;
    m_isWaitLoad = false;
    while (!m_panels.empty()) UnloadPanel(m_panels.back().id);
}

// [SECTION] The queue

void UIManager::Enqueue(Operation operation) {
    Trace(*operation, "queued");
    m_operationQueue.push_back(std::move(operation));
    // One routine drains the queue. A request made from inside a running operation, such as from
    // its callback, is only appended here and picked up by the loop already at work.
    if (m_isQueue) return;
    Engine::RoutineHandle started = StartRoutine(StartPanelOperation());
    // A queue drained inside the call has ended and is not remembered.
    if (m_isQueue) m_queueCoroutine = started;
}

Engine::Routine UIManager::StartPanelOperation() {
    m_isQueue = true;
    // Guards the first front() below; after that the loop tests for an empty queue following each
    // dispatch.
    if (m_operationQueue.empty()) {
        EndQueue();
        co_return;
    }
    while (true) {
        // With a show of A, not yet loaded, and a hide of B queued, dispatching the show sets
        // m_isWaitLoad, so the hide stays queued and is tried again each frame until A has loaded.
        // The flag can also be set on entry, when the last operation of an earlier run is still
        // loading.
        while (!m_isWaitLoad) {
            Operation operation = m_operationQueue.front();
            m_operationQueue.pop_front();
            // The opposite operation is settled before the new one starts, so the new one never
            // runs beside it on the same panel.
            StopPanelOperation(*operation);
            Dispatch(operation);
            if (m_operationQueue.empty()) {
                EndQueue();
                co_return;
            }
        }
        co_await Engine::NextFrame{};
    }
}

void UIManager::EndQueue() {
    // Cleared before the routine returns, so that the next Enqueue starts a new one.
    m_queueCoroutine = Engine::RoutineHandle();
    m_isQueue = false;
}

// A hide cancels a running show of the same panel, and a show cancels a running hide. Updates and
// changes neither cancel nor are cancelled. The cancelled operation gets neither its callback nor
// its event.
void UIManager::StopPanelOperation(const UIPanelOperation& operation) {
    Type cancels;
    if (operation.Type == Type::HidePanel) {
        cancels = Type::ShowPanel;
    } else if (operation.Type == Type::ShowPanel) {
        cancels = Type::HidePanel;
    } else {
        return;
    }
    // Searched from the back, so the newest match is taken.
    const auto found = std::find_if(m_currentOperations.rbegin(), m_currentOperations.rend(), [&](const Running& r) {
        return r.operation->Type == cancels && r.operation->PanelId == operation.PanelId;
    });
    if (found == m_currentOperations.rend()) return;
    // Copied before the erase, which would leave the iterator's element invalid; the copy also
    // keeps the operation alive for the trace.
    Running cancelled = *found;
    // A reverse iterator's base() points one element further on. With entries a, b, c and b found,
    // found.base() is c, while next(found).base() is b, the one to erase.
    m_currentOperations.erase(std::next(found).base());
    StopRoutine(cancelled.routine);
    Trace(*cancelled.operation, "cancelled");
    if (UIPanel* panel = TryGetPanel(operation.PanelId)) {
        if (cancels == Type::ShowPanel) {
            // The interrupted transition is asked for again with the instant flag, so the opposite
            // one starts from its end state rather than from halfway.
            panel->ShowPanel(true);
        } else {
            panel->HidePanel(true);
        }
    }
}

void UIManager::Dispatch(const Operation& operation) {
    Trace(*operation, "started");
    // Recorded before it starts, so one that completes inside the call leaves no entry.
    m_currentOperations.push_back({operation, {}});
    Engine::RoutineHandle routine;
    switch (operation->Type) {
        case Type::ShowPanel: routine = StartRoutine(ShowPanelOperation(operation)); break;
        case Type::HidePanel: routine = StartRoutine(HidePanelOperation(operation)); break;
        case Type::UpdatePanel: routine = StartRoutine(UpdatePanelOperation(operation)); break;
        case Type::ChangePanel: routine = StartRoutine(ChangePanelOperation(operation)); break;
    }
    // Looked up afresh, because the entry may already have been erased: an update, for instance,
    // finishes inside StartRoutine, and then nothing matches.
    for (Running& running : m_currentOperations) {
        if (running.operation == operation) running.routine = routine;
    }
}

void UIManager::Finish(const UIPanelOperation& operation, const char* phase) {
    // Matched by address, so another operation on the same panel keeps its entry.
    std::erase_if(m_currentOperations, [&](const Running& r) { return r.operation.get() == &operation; });
    Trace(operation, phase);
}

// [SECTION] The operations. Each leaves the running ones before its callback and event, so
// what those request is not taken for a conflict with it.

Engine::Routine UIManager::ShowPanelOperation(Operation operation) {
    // A panel already up only takes the new data: it is neither loaded nor animated again, and the
    // routine ends without going through Complete. The operation is held by value here and in the
    // other routines, so it survives its removal from m_currentOperations.
    if (IsShow(operation->PanelId)) {
        TryGetPanel(operation->PanelId)->UpdatePanel(operation->Data);
        co_await Engine::NextFrame{};
        Finish(*operation, "done");
        co_return;
    }
    // For a loaded panel the load routine runs to its end inside the call, and the wait below is
    // skipped.
    const std::shared_ptr<bool> loaded = RunLoadPanel(*operation);
    while (!*loaded) co_await Engine::NextFrame{};
    const Engine::Handle<UIPanel> panel(TryGetPanel(operation->PanelId));
    // Still missing after the load means that the template was not found or could not be placed.
    if (panel.Get() == nullptr) {
        Finish(*operation, "failed");
        co_return;
    }
    panel->ShowPanel(operation->IsInstanceAnim);
    while (!Reached(panel, UIPanel::PanelState::Show)) co_await Engine::NextFrame{};
    Complete(panel, *operation, m_eventPanelShow);
}

Engine::Routine UIManager::HidePanelOperation(Operation operation) {
    const Engine::Handle<UIPanel> panel(TryGetPanel(operation->PanelId));
    if (panel.Get() == nullptr) {
        Finish(*operation, "done");
        co_return;
    }
    panel->HidePanel(operation->IsInstanceAnim);
    while (!Reached(panel, UIPanel::PanelState::Hide)) co_await Engine::NextFrame{};
    // Complete goes first, so the callback and the hide event run while the panel is still loaded.
    if (Complete(panel, *operation, m_eventPanelHide)) UnloadPanel(operation->PanelId);
}

Engine::Routine UIManager::UpdatePanelOperation(Operation operation) {
    // With the panel not loaded the data is dropped, and the operation still ends as done.
    if (UIPanel* panel = TryGetPanel(operation->PanelId)) panel->UpdatePanel(operation->Data);
    Finish(*operation, "done");
    co_return;
}

Engine::Routine UIManager::ChangePanelOperation(Operation operation) {
    // The new panel is loaded before the old one is touched, so a failed load leaves the old one
    // showing. Then the old one hides and is unloaded, and only after that does the new one show.
    // One instant flag serves both halves, and only the change event is raised.
    const std::shared_ptr<bool> loaded = RunLoadPanel(*operation);
    while (!*loaded) co_await Engine::NextFrame{};
    const Engine::Handle<UIPanel> showing(TryGetPanel(operation->PanelId));
    if (showing.Get() == nullptr) {
        Finish(*operation, "failed");
        co_return;
    }
    // Nothing to hide when the other panel is not loaded.
    const Engine::Handle<UIPanel> hiding(TryGetPanel(operation->HidePanelId));
    if (hiding.Get() != nullptr) {
        hiding->HidePanel(operation->IsInstanceAnim);
        while (!Reached(hiding, UIPanel::PanelState::Hide)) co_await Engine::NextFrame{};
        UnloadPanel(operation->HidePanelId);
    }
    // Hiding may have taken many frames, so the new panel is checked again before it is shown.
    if (showing.Get() == nullptr) {
        Finish(*operation, "cancelled");
        co_return;
    }
    showing->ShowPanel(operation->IsInstanceAnim);
    while (!Reached(showing, UIPanel::PanelState::Show)) co_await Engine::NextFrame{};
    Complete(showing, *operation, m_eventPanelChange);
}

bool UIManager::Complete(const Engine::Handle<UIPanel>& panel, const UIPanelOperation& operation,
                         Rx::Event<const std::string&>& event) {
    if (panel.Get() == nullptr) {
        Finish(operation, "cancelled");
        return false;
    }
    // The entry goes before the callback, so a hide requested there for the panel just shown does
    // not find this show and cancel it.
    Finish(operation, "done");
    if (operation.CompleteAction) operation.CompleteAction();
    event.Raise(operation.PanelId);
    return true;
}

// [SECTION] Loading

std::shared_ptr<bool> UIManager::RunLoadPanel(const UIPanelOperation& operation) {
    // Shared by the loading routine and the one that waits, so the flag lives as long as either of
    // them.
    auto finished = std::make_shared<bool>(false);
    StartRoutine(LoadPanel(operation.PanelId, operation.Data, operation.InjectContainer, finished));
    return finished;
}

Engine::Routine UIManager::LoadPanel(std::string panelGuid, Data data, DI::Container* injectContainer,
                                     std::shared_ptr<bool> finished) {
    if (TryGetPanel(panelGuid) == nullptr) {
        // Holds the queue from here until the flag is cleared at the end; each failure below falls
        // through to that point, since the queue would otherwise wait for ever.
        m_isWaitLoad = true;
        if (m_assetsProvider == nullptr) {
            Engine::Debug::LogError("The UI manager has no asset provider to load the panel {}", panelGuid);
        } else {
            const auto handle = m_assetsProvider->LoadByGuid<Engine::Prefab>(panelGuid);
            // Kept in a member, because the local handle goes when this routine ends.
            m_templates.push_back(handle);
            while (!handle.IsDone()) co_await Engine::NextFrame{};
            if (Engine::Prefab* prefab = handle.Result()) Place(panelGuid, *prefab, injectContainer);
        }
    }
    // Runs for a panel that was already loaded too, giving it the new data before it is shown.
    if (UIPanel* panel = TryGetPanel(panelGuid)) panel->Initialize(std::move(data));
    m_isWaitLoad = false;
    *finished = true;
}

bool UIManager::Place(const std::string& panelGuid, const Engine::Prefab& prefab, DI::Container* injectContainer) {
    // The message test comes first, so an id claimed as both message and HUD goes under the
    // messages root; one claimed as neither goes under the panels root.
    Engine::UI::RectTransform* parent = IsPanelMessage(panelGuid) ? m_messagesRoot.Get()
                                        : IsPanelHUD(panelGuid)   ? m_hudRoot.Get()
                                                                  : m_panelsRoot.Get();
    // The request's own container wins, and the manager's serves when none was given.
    DI::Container* container = injectContainer != nullptr ? injectContainer : m_container.get();
    if (container == nullptr) return false;
    Engine::GameObject* copy = container->InstantiatePrefab(prefab.Root(), parent);
    if (copy == nullptr) return false;
    UIPanel* panel = copy->GetComponent<UIPanel>();
    if (panel == nullptr) {
        Engine::Debug::LogError("The template '{}' has no component 'UIPanel'", prefab.Root().Name());
        // Without a UIPanel nothing would ever track the copy, so it is destroyed here and not
        // entered in m_panels.
        Engine::Destroy(copy);
        return false;
    }
    m_panels.push_back({panelGuid, Engine::Handle<UIPanel>(panel)});
    panel->SetPanelId(panelGuid);
    if (parent != nullptr) {
        // Taken from the root's own object; with no root set the panel gets neither canvas nor
        // scaler.
        panel->SetCanvas(parent->GetGameObject().GetComponent<Engine::UI::Canvas>());
        panel->SetCanvasScaler(parent->GetGameObject().GetComponent<Engine::UI::CanvasScaler>());
    }
    panel->SetUiCamera(m_uiCamera.Get());
    return true;
}

void UIManager::UnloadPanel(const std::string& panelGuid) {
    const auto found = std::find_if(m_panels.begin(), m_panels.end(), [&](const LoadedPanel& p) { return p.id == panelGuid; });
    if (found == m_panels.end()) return;
    const Engine::Handle<UIPanel> panel = found->panel;
    // Erased before DeInitialize, so that a query made from there no longer finds the panel.
    // panelGuid may refer to the erased entry's own id, as it does from OnDestroy, and must not be
    // read after this.
    m_panels.erase(found);
    if (UIPanel* alive = panel.Get()) {
        alive->DeInitialize();
        Engine::Destroy(&alive->GetGameObject());
    }
}

bool UIManager::IsPanelMessage(std::string_view panelGuid) const {
    // A provider may leave the test unset; calling an empty one would fail, so it is checked first
    // and such a provider counts as a no.
    return std::any_of(m_pathProviderTypes.begin(), m_pathProviderTypes.end(),
                       [&](const auto& p) { return p.isMessageBoard && p.isMessageBoard(panelGuid); });
}

bool UIManager::IsPanelHUD(std::string_view panelGuid) const {
    return std::any_of(m_pathProviderTypes.begin(), m_pathProviderTypes.end(),
                       [&](const auto& p) { return p.isHud && p.isHud(panelGuid); });
}
