/*
 * Fills a message and two captions from the board's data and sends each click to Press with the
 * matching button. Awake saves the template's captions before Initialize overwrites them, so a
 * button of type None can get its own back. Clicks read the data at the moment of the press.
 */
#include "ui/messages/DialogueMessageBoard.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::UI {

bool RegisterDialogueMessageBoard() {
    using C = DialogueMessageBoard;
    return Reflect::Register<C>("DialogueMessageBoard")
        .Base<UIPanel>()
        .Field("m_message", &C::m_message)
        .Field("m_confirmButtonName", &C::m_confirmButtonName)
        .Field("m_declineButtonName", &C::m_declineButtonName)
        .Method("OnConfirmButtonClick", &C::OnConfirmButtonClick)
        .Method("OnDeclineButtonClick", &C::OnDeclineButtonClick);
}

namespace {
const bool registered = RegisterDialogueMessageBoard();
}

void DialogueMessageBoard::Awake() {
    m_confirmButtonDefaultName = TextOf(m_confirmButtonName.Get());
    m_declineButtonDefaultName = TextOf(m_declineButtonName.Get());
}

void DialogueMessageBoard::Initialize(std::shared_ptr<UIPanelData> data) {
    UIMessageBoard::Initialize(std::move(data));
    SetText(m_message.Get(), DataOrDefaults().Message());
    SetText(m_confirmButtonName.Get(), DataOrDefaults().ConfirmButton().Caption(m_confirmButtonDefaultName));
    SetText(m_declineButtonName.Get(), DataOrDefaults().DeclineButton().Caption(m_declineButtonDefaultName));
}

void DialogueMessageBoard::UpdatePanel(std::shared_ptr<UIPanelData> data) {
    // The base replaces the data, so a later click runs the new data's callback although the
    // captions on screen still come from Initialize.
    UIMessageBoard::UpdatePanel(std::move(data));
    SetText(m_message.Get(), DataOrDefaults().Message());
}

void DialogueMessageBoard::OnConfirmButtonClick() { Press(DataOrDefaults().ConfirmButton()); }

void DialogueMessageBoard::OnDeclineButtonClick() { Press(DataOrDefaults().DeclineButton()); }

}  // namespace Zarvo::Meta::Core::UI
