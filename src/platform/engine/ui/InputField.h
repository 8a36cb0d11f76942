#pragma once
// A line of text the user edits. The input backends deliver pointer and key events only, no
// typed characters, so the text is set from code (a debug tool, a test); the element shows it
// in its text graphic, or its placeholder while it is empty. A change raises OnValueChanged()
// with the new text; EndEdit() raises OnEndEdit() with the text as it stands. Content:
//   { "type": "InputField", "fields": { "m_text": "1", "m_textComponent": {"ref": 41},
//       "m_placeholder": {"ref": 42}, "m_onEndEdit": [ ... ] } }
// Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/object/Object.h"

#include <string>

namespace Engine::UI {

class InputField : public Component {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);  // raises OnValueChanged when it changes
    void SetTextWithoutNotify(std::string text);
    // The edit is over (the user confirmed it).
    void EndEdit();

    UIEvent<std::string>& OnValueChanged() { return m_onValueChanged; }
    UIEvent<std::string>& OnEndEdit() { return m_onEndEdit; }

    void OnEnable() override { ShowText(); }

private:
    friend bool RegisterInputField();
    void ShowText();

    std::string m_text;
    Handle<Text> m_textComponent;
    Handle<Graphic> m_placeholder;  // shown while the text is empty; optional
    UIEvent<std::string> m_onValueChanged{*this, "onValueChanged"};
    UIEvent<std::string> m_onEndEdit{*this, "onEndEdit"};
};

}  // namespace Engine::UI
