/*
 * Describes a graphic's stored fields to the type registry and looks up its rectangle and canvas
 * afresh on each call, caching neither.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterGraphic() {
    return Reflect::Register<Graphic>("Graphic")
        .Field("m_color", &Graphic::m_color)
        .Field("m_raycastTarget", &Graphic::m_raycastTarget);
}
namespace {
const bool registered = RegisterGraphic();
}

Graphic::~Graphic() = default;

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

// The walk starts at the graphic's own object and passes over disabled canvases, so disabling a
// nested canvas hands its graphics to the next enabled one above.
Canvas* Graphic::GetCanvas() const {
    for (const GameObject* g = &GetGameObject(); g != nullptr; g = g->Parent()) {
        for (Canvas* c : g->GetComponents<Canvas>()) {
            if (c->Enabled()) return c;
        }
    }
    return nullptr;
}

}  // namespace Engine::UI
