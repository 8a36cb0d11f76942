#pragma once
// What the confirmation board shows: a message and its one button.

#include "ui/UIPanelData.h"
#include "ui/messages/UiMessageBoardButton.h"

#include <string>
#include <utility>

namespace Zarvo::Meta::Core::UI {

class ConfirmMessageBoardData : public UIPanelData {
public:
    const std::string& Message() const { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    const UiMessageBoardButton& Button() const { return m_button; }
    void SetButton(UiMessageBoardButton button) { m_button = std::move(button); }

private:
    std::string m_message;
    UiMessageBoardButton m_button;
};

}  // namespace Zarvo::Meta::Core::UI
