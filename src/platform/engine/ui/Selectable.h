#pragma once
// Base of the elements a click acts on (Button, Toggle). A click writes a "ui_click" trace
// event (object path, and whether it was interactable) and acts only when the element is
// interactable: m_interactable, enabled on an active object, and no enabled CanvasGroup above
// it says otherwise. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/PointerEventData.h"

namespace Engine::UI {

class Selectable : public Component, public IPointerClickHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& eventData) final;

protected:
    // The element's response to a click it accepts.
    virtual void Click(const PointerEventData& eventData) = 0;

private:
    friend bool RegisterSelectable();

    bool m_interactable = true;
};

}  // namespace Engine::UI
