/*
 * Stores the field's text and mirrors it into the optional text and placeholder graphics; both
 * setters go through the same store-and-show path, and only one of them raises the change event.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace Engine::UI {

bool RegisterInputField() {
    Reflect::Register<InputField> registration("InputField");
    registration.Field("m_text", &InputField::m_text)
        .Field("m_textComponent", &InputField::m_textComponent)
        .Field("m_placeholder", &InputField::m_placeholder);
    // Event fields bring their own descriptor from UIEvent, so they are appended to the type's
    // field list directly.
    registration.Info().fields.push_back(
        UIEvent<std::string>::Field("m_onValueChanged", &InputField::m_onValueChanged));
    registration.Info().fields.push_back(UIEvent<std::string>::Field("m_onEndEdit", &InputField::m_onEndEdit));
    return true;
}
namespace {
const bool registered = RegisterInputField();
}

void InputField::SetText(std::string text) {
    if (text == m_text) return;
    SetTextWithoutNotify(std::move(text));
    // Listeners run after the graphics are updated, and they get m_text because `text` has been
    // moved from.
    m_onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    m_text = std::move(text);
    ShowText();
}

void InputField::EndEdit() { m_onEndEdit.Invoke(m_text); }

void InputField::ShowText() {
    if (Text* shown = m_textComponent.Get()) shown->SetText(m_text);
    if (Graphic* placeholder = m_placeholder.Get()) placeholder->SetEnabled(m_text.empty());
}

}  // namespace Engine::UI
