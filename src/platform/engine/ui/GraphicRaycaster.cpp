/*
 * Collects the graphics of one canvas that lie under a screen point, with the keys needed to order
 * them. Raycast filters the graphics below its object, gives each hit a sorting order and a
 * hierarchy path, and sorts what it added. It keeps no state between calls. Several raycasters can
 * append to the same list, and OwnerOf makes sure a graphic under nested canvases is reported by
 * just one of them.
 */
#include "platform/engine/ui/GraphicRaycaster.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine::UI {

namespace {
const bool registered = Reflect::Register<GraphicRaycaster>("GraphicRaycaster");

// The raycaster that answers for `graphic`: the one on the nearest enabled canvas above it
// that has an enabled raycaster.
const GraphicRaycaster* OwnerOf(const Graphic& graphic) {
    for (const GameObject* g = &graphic.GetGameObject(); g != nullptr; g = g->Parent()) {
        const auto* canvas = g->GetComponent<Canvas>();
        if (canvas == nullptr || !canvas->Enabled()) continue;
        // A canvas without an enabled raycaster does not end the search, so its graphics fall to a
        // canvas further up.
        for (const GraphicRaycaster* r : g->GetComponents<GraphicRaycaster>()) {
            if (r->Enabled()) return r;
        }
    }
    return nullptr;
}

// See RaycastResult::drawPath.
std::vector<int> DrawPathOf(const GameObject& object) {
    std::vector<int> path;
    const GameObject* g = &object;
    // Indices are gathered from the object upwards and reversed at the end, so the path reads from
    // the scene down. Sibling 2 under root 1 of scene 0 is collected as 2, 1, 0 and returned as 0,
    // 1, 2.
    for (; g->Parent() != nullptr; g = g->Parent()) path.push_back(g->GetTransform().GetSiblingIndex());
    if (Scene* scene = g->GetScene()) {
        const auto roots = scene->GetRootGameObjects();
        path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), g) - roots.begin()));
        if (Runtime::HasCurrent()) {
            const auto scenes = Runtime::Current().ScenesWithPersistent();
            path.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const auto* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled() || !IsActiveAndEnabled()) return;
    // The root's mode decides; a nested canvas's own mode is not looked at.
    if (canvas->RootCanvas().GetRenderMode() == RenderMode::WorldSpace) return;
    // Hits already in the list belong to the caller, and the sort below must leave them in place.
    const std::size_t first = results.size();
    for (Graphic* graphic : GetGameObject().GetComponentsInChildren<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) continue;
        const RectTransform* rect = graphic->GetRectTransform();
        if (rect == nullptr || !rect->ContainsScreenPoint(eventData.position)) continue;
        // The search through the children also enters nested canvases, so without the owner check
        // their graphics would be reported twice. Both tests here come after the rectangle test,
        // so they run only for graphics under the point.
        if (OwnerOf(*graphic) != this || !CanvasGroup::BlocksRaycastsAt(graphic->GetGameObject())) continue;
        RaycastResult hit;
        hit.gameObject = &graphic->GetGameObject();
        hit.graphic = graphic;
        hit.module = this;
        hit.screenPosition = eventData.position;
        // This may be a nested canvas that has no raycaster but overrides the sorting, so its
        // order is used and not this object's canvas's.
        const Canvas* drawnBy = graphic->GetCanvas();
        hit.sortingOrder = drawnBy ? drawnBy->EffectiveSortingOrder() : 0;
        hit.drawPath = DrawPathOf(*hit.gameObject);
        results.push_back(std::move(hit));
    }
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(), RaycastResult::DrawsAbove);
}

void GraphicRaycaster::Awake() {
    if (GetComponent<Canvas>() == nullptr) {
        // Only logs: the component stays, and Raycast adds nothing while there is no canvas.
        Debug::LogError("GraphicRaycaster on \"{}\" needs a Canvas on the same object", GetGameObject().Path());
    }
}

}  // namespace Engine::UI
