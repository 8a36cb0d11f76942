#include "platform/engine/ui/Canvas.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Engine::UI {

// One runtime's canvases: the enabled ones, the ones whose trees wait for a layout, and the
// screen size they were laid out for. Owned by its layout hook, so it ends with the runtime.
struct Canvas::LayoutRun {
    Runtime* runtime = nullptr;
    std::vector<Canvas*> enabled;
    std::vector<Canvas*> queued;
    std::vector<Canvas*> taken;  // the queue being laid out, kept for its capacity
    int screenWidth = 0;
    int screenHeight = 0;
    FrameHook hook;
};

bool RegisterCanvas() {
    Transform::SetChangeListener(&Canvas::OnTransformChanged);
    return Reflect::RegisterEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}) &&
           Reflect::Register<Canvas>("Canvas")
               .Field("m_renderMode", &Canvas::m_renderMode)
               .Field("m_sortingOrder", &Canvas::m_sortingOrder)
               .Field("m_overrideSorting", &Canvas::m_overrideSorting);
}
namespace {
const bool registered = RegisterCanvas();

// Layouts under way: the transform writes they make are not changes to queue.
int layingOut = 0;
long long layoutCount = 0;

// The nearest enabled canvas on an ancestor; disabled canvases do not count.
const Canvas* CanvasAbove(const Canvas& canvas) {
    // Runs for every queued canvas: no list is made.
    for (const GameObject* g = canvas.GetGameObject().Parent(); g != nullptr; g = g->Parent()) {
        for (const auto& component : g->Components()) {
            const auto* c = dynamic_cast<const Canvas*>(component.get());
            if (c != nullptr && c->Enabled()) return c;
        }
    }
    return nullptr;
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    m_renderMode = mode;
    // An inactive canvas just stores the mode; OnEnable lays it out later.
    if (IsActiveAndEnabled()) UpdateLayout();
}

bool Canvas::IsRootCanvas() const { return CanvasAbove(*this) == nullptr; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* above = CanvasAbove(*c)) c = above;
    return *c;
}

// Climbs to the nearest canvas that overrides sorting, or to the root when none does: a nested
// canvas with order 5 under a root with order 0 gives 0, or 5 once it overrides.
int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->m_overrideSorting) {
        const Canvas* above = CanvasAbove(*c);
        if (above == nullptr) break;
        c = above;
    }
    return c->m_sortingOrder;
}

float Canvas::ScaleFactor() const { return RootCanvas().ScaleFactorAsRoot(); }

float Canvas::ScaleFactorAsRoot() const {
    if (m_renderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFactorFor(Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(GetTransform()); }

bool Canvas::DrivesItsRect() const {
    return IsActiveAndEnabled() && m_renderMode != RenderMode::WorldSpace && IsRootCanvas();
}

const Canvas* Canvas::ScreenSpaceCanvasOf(const GameObject& object) {
    // Runs for every renderer of every frame: only rect transforms carry canvases that lay out.
    for (const GameObject* g = &object; g != nullptr; g = g->Parent()) {
        if (!g->GetTransform().IsRect()) continue;
        for (const auto& component : g->Components()) {
            const auto* c = dynamic_cast<const Canvas*>(component.get());
            if (c == nullptr || !c->Enabled()) continue;
            return c->RootCanvas().m_renderMode != RenderMode::WorldSpace ? c : nullptr;
        }
    }
    return nullptr;
}

void Canvas::UpdateLayout() { Layout(IsRootCanvas()); }

void Canvas::Layout(bool isRoot) {
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    ++layoutCount;
    ++layingOut;
    if (isRoot && IsActiveAndEnabled() && m_renderMode != RenderMode::WorldSpace) {
        const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const float scale = ScaleFactorAsRoot();
        rect->DriveAsRoot(screen / scale, scale, Vector3(screen.x * 0.5f, screen.y * 0.5f, 0.0f));
        // The objects above now place this tree: a change to one of them queues it.
        for (Transform* above = rect->Parent(); above != nullptr; above = above->Parent()) {
            if (RectTransform* r = RectTransform::Of(*above)) {
                r->m_aboveCanvas = true;
            } else {
                above->SetReportsChanges(true);
            }
        }
    }
    rect->LayoutSubtree();
    --layingOut;
}

Canvas::LayoutRun* Canvas::CurrentRun(bool make) {
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime& runtime = Runtime::Current();
    static std::vector<std::pair<Runtime*, std::weak_ptr<LayoutRun>>> runs;
    for (const auto& [owner, run] : runs) {
        if (owner != &runtime) continue;
        if (auto live = run.lock()) return live.get();  // its hook keeps it alive
    }
    if (!make) return nullptr;
    auto made = std::make_shared<LayoutRun>();
    made->runtime = &runtime;
    made->screenWidth = runtime.GetDevice().screenWidth;
    made->screenHeight = runtime.GetDevice().screenHeight;
    made->hook = runtime.AddHook(FrameStep::AfterInput, [made] { LayOutQueued(*made); });
    std::erase_if(runs, [](const auto& r) { return r.second.expired(); });
    runs.emplace_back(&runtime, made);
    return made.get();
}

void Canvas::QueueLayout() {
    if (!m_listed || m_queued) return;
    LayoutRun* run = CurrentRun(false);
    if (run == nullptr) return;
    m_queued = true;
    run->queued.push_back(this);
}

void Canvas::LayOutQueued(LayoutRun& run) {
    const DeviceState& device = run.runtime->GetDevice();
    if (device.screenWidth != run.screenWidth || device.screenHeight != run.screenHeight) {
        run.screenWidth = device.screenWidth;
        run.screenHeight = device.screenHeight;
        for (Canvas* canvas : run.enabled) canvas->QueueLayout();
    }
    if (run.queued.empty()) return;
    run.taken.swap(run.queued);
    for (Canvas* canvas : run.taken) canvas->m_queued = false;
    // Each tree once, however many of its canvases were queued.
    std::vector<const Canvas*> roots;
    for (Canvas* canvas : run.taken) {
        const Canvas& root = canvas->RootCanvas();
        if (std::find(roots.begin(), roots.end(), &root) != roots.end()) continue;
        roots.push_back(&root);
        const_cast<Canvas&>(root).Layout(true);
    }
    run.taken.clear();
}

void Canvas::OnTransformChanged(Transform& changed) {
    if (layingOut > 0) return;
    // The tree it is in: that of the nearest enabled canvas at or above it.
    for (const GameObject* g = &changed.GetGameObject(); g != nullptr; g = g->Parent()) {
        const RectTransform* rect = RectTransform::Of(g->GetTransform());
        if (rect != nullptr && rect->m_canvas != nullptr) {
            rect->m_canvas->QueueLayout();
            break;
        }
    }
    // The root canvases it carries, found afresh: it is marked only while one may be there.
    RectTransform* rect = RectTransform::Of(changed);
    if (rect != nullptr ? !rect->m_aboveCanvas : !changed.ReportsChanges()) return;
    bool carries = false;
    for (Canvas* canvas : changed.GetGameObject().GetComponentsInChildren<Canvas>()) {
        carries = carries || canvas->m_listed;
        canvas->QueueLayout();
    }
    if (carries) return;
    if (rect != nullptr) {
        rect->m_aboveCanvas = false;
    } else {
        changed.SetReportsChanges(false);
    }
}

long long Canvas::LayoutCount() { return layoutCount; }

void Canvas::ForceUpdateCanvases() {
    if (LayoutRun* run = CurrentRun(false)) LayOutQueued(*run);
}

void Canvas::Awake() {
    if (GetRectTransform() == nullptr) {
        Debug::LogError("Canvas on \"{}\" needs a RectTransform: give its transform \"type\": \"RectTransform\"",
                        GetGameObject().Path());
    }
}

void Canvas::OnEnable() {
    CurrentRun(true)->enabled.push_back(this);
    m_listed = true;
    if (RectTransform* rect = GetRectTransform()) rect->m_canvas = this;
    UpdateLayout();
}

void Canvas::OnDisable() {
    if (LayoutRun* run = CurrentRun(false)) {
        std::erase(run->enabled, this);
        std::erase(run->queued, this);
    }
    m_listed = false;
    m_queued = false;
    if (RectTransform* rect = GetRectTransform(); rect != nullptr && rect->m_canvas == this) rect->m_canvas = nullptr;
    // Canvases below may be root canvases now.
    for (Canvas* canvas : GetGameObject().GetComponentsInChildren<Canvas>()) canvas->QueueLayout();
}

}  // namespace Engine::UI
