/*
 * Gates clicks on a UI element: OnPointerClick checks IsInteractable, traces the click with the
 * answer, and hands it to the subclass's Click only if accepted.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/data/Trace.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterSelectable() {
    return Reflect::Register<Selectable>("Selectable").Field("m_interactable", &Selectable::m_interactable);
}
namespace {
const bool registered = RegisterSelectable();
}

bool Selectable::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

void Selectable::OnPointerClick(const PointerEventData& eventData) {
    // Asked once, before tracing, so the traced answer is the one acted on.
    const bool accepted = IsInteractable();
    if (Trace::IsActive()) {
        Trace::Write("ui_click", {{"object", GetGameObject().Path()}, {"interactable", accepted}});
    }
    if (accepted) Click(eventData);
}

}  // namespace Engine::UI
