#pragma once
// A clickable element: an accepted click (see Selectable) raises OnClick(), authored calls
// first, then code listeners. Content:
//   { "type": "Button", "fields": { "m_onClick": [ { "m_target": {"ref": 12}, "m_methodName": "OnClickBtnHaptic" } ] } }
// Main thread only.

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace Engine::UI {

class Button : public Selectable {
public:
    UIEvent<>& OnClick() { return m_onClick; }

protected:
    void Click(const PointerEventData& eventData) override;

private:
    friend bool RegisterButton();

    UIEvent<> m_onClick{*this, "onClick"};
};

}  // namespace Engine::UI
