/*
 * Registers the button type with its event field during static initialization, and turns an
 * accepted click into a call of that event, dropping the pointer data.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterButton() {
    Reflect::Register<Button> registration("Button");
    registration.Base<Selectable>();
    registration.Info().fields.push_back(UIEvent<>::Field("m_onClick", &Button::m_onClick));
    return true;
}
namespace {
const bool registered = RegisterButton();
}

void Button::Click(const PointerEventData&) { m_onClick.Invoke(); }

}  // namespace Engine::UI
