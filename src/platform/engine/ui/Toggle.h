#pragma once
// An on/off element: an accepted click (see Selectable) flips it. Its graphic (a check
// mark) is enabled while it is on. A change raises OnValueChanged() with the new state.
// Main thread only.

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace Engine::UI {

class Toggle : public Selectable {
public:
    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);  // raises OnValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    UIEvent<bool>& OnValueChanged() { return m_onValueChanged; }

    void OnEnable() override { ShowState(); }

protected:
    void Click(const PointerEventData& eventData) override;

private:
    friend bool RegisterToggle();
    void ShowState();

    bool m_isOn = true;
    Handle<Graphic> m_graphic;
    UIEvent<bool> m_onValueChanged{*this, "onValueChanged"};
};

}  // namespace Engine::UI
