#include "platform/engine/ui/Canvas.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterCanvas() {
    return Reflect::RegisterEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}) &&
           Reflect::Register<Canvas>("Canvas")
               .Field("m_renderMode", &Canvas::m_renderMode)
               .Field("m_sortingOrder", &Canvas::m_sortingOrder)
               .Field("m_overrideSorting", &Canvas::m_overrideSorting);
}
namespace {
const bool registered = RegisterCanvas();

// The nearest enabled canvas on an ancestor; disabled canvases do not count.
const Canvas* CanvasAbove(const Canvas& canvas) {
    // Runs several times per canvas and frame: no list is made.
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
    if (IsActiveAndEnabled()) UpdateLayout();
}

bool Canvas::IsRootCanvas() const { return CanvasAbove(*this) == nullptr; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* above = CanvasAbove(*c)) c = above;
    return *c;
}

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

void Canvas::UpdateLayout() { Layout(IsRootCanvas()); }

void Canvas::Layout(bool isRoot) {
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    if (isRoot && IsActiveAndEnabled() && m_renderMode != RenderMode::WorldSpace) {
        const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const float scale = ScaleFactorAsRoot();
        rect->DriveAsRoot(screen / scale, scale, Vector3(screen.x * 0.5f, screen.y * 0.5f, 0.0f));
    }
    rect->LayoutSubtree();
}

void Canvas::ForceUpdateCanvases() {
    if (!Runtime::HasCurrent()) return;
    for (Scene* scene : Runtime::Current().ScenesWithPersistent()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
                if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) canvas->UpdateLayout();
            }
        }
    }
}

void Canvas::Awake() {
    if (GetRectTransform() == nullptr) {
        Debug::LogError("Canvas on \"{}\" needs a RectTransform: give its transform \"type\": \"RectTransform\"",
                        GetGameObject().Path());
    }
}

void Canvas::OnEnable() {
    if (RectTransform* rect = GetRectTransform()) rect->m_canvas = this;
    UpdateLayout();
    m_layoutHook = Runtime::Current().AddHook(FrameStep::AfterInput, [this] {
        // The ancestors are walked once a frame: the walk is most of an idle canvas's cost.
        if (IsRootCanvas()) Layout(true);
    });
}

void Canvas::OnDisable() {
    m_layoutHook.Reset();
    if (RectTransform* rect = GetRectTransform(); rect != nullptr && rect->m_canvas == this) rect->m_canvas = nullptr;
}

}  // namespace Engine::UI
