/*
 * Flips a boolean and keeps a graphic's enabled state equal to it. A click goes through SetIsOn,
 * which stores and shows the state before raising the event, so listeners find the toggle already
 * updated.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterToggle() {
    Reflect::Register<Toggle> registration("Toggle");
    registration.Base<Selectable>().Field("m_isOn", &Toggle::m_isOn).Field("m_graphic", &Toggle::m_graphic);
    // UIEvent builds this entry because the serialized list lies inside the event.
    registration.Info().fields.push_back(UIEvent<bool>::Field("m_onValueChanged", &Toggle::m_onValueChanged));
    return true;
}
namespace {
const bool registered = RegisterToggle();
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    SetIsOnWithoutNotify(on);
    m_onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = graphic;
    ShowState();
}

void Toggle::Click(const PointerEventData&) { SetIsOn(!m_isOn); }

void Toggle::ShowState() {
    if (Graphic* g = m_graphic.Get()) g->SetEnabled(m_isOn);
}

}  // namespace Engine::UI
