/*
 * Holds the message and the two buttons for the board, which reads them by reference through the
 * getters when it fills its texts or handles a click.
 */
#pragma once
// What the dialogue board shows: a message, a confirm and a decline button.

#include "ui/UIPanelData.h"
#include "ui/messages/UiMessageBoardButton.h"

#include <string>
#include <utility>

namespace Zarvo::Meta::Core::UI {

class DialogueMessageBoardData : public UIPanelData {
public:
    const std::string& Message() const { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    const UiMessageBoardButton& ConfirmButton() const { return m_confirmButton; }
    void SetConfirmButton(UiMessageBoardButton button) { m_confirmButton = std::move(button); }
    const UiMessageBoardButton& DeclineButton() const { return m_declineButton; }
    void SetDeclineButton(UiMessageBoardButton button) { m_declineButton = std::move(button); }

private:
    std::string m_message;
    // A button left unset has type None and an empty action: the template's caption stays, and a
    // click just closes the board.
    UiMessageBoardButton m_confirmButton;
    UiMessageBoardButton m_declineButton;
};

}  // namespace Zarvo::Meta::Core::UI
