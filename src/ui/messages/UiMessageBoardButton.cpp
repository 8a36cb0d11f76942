/*
 * Turns a button's type into the text it shows, falling back on the caption the board passes in.
 */
#include "ui/messages/UiMessageBoardButton.h"

namespace Zarvo::Meta::Core::UI {

std::string UiMessageBoardButton::Caption(const std::string& defaultCaption) const {
    switch (m_type) {
        case UiMessageBoardButtonType::None: return defaultCaption;
        case UiMessageBoardButtonType::Ok: return "Ok";
        case UiMessageBoardButtonType::No: return "No";
        case UiMessageBoardButtonType::Confirm: return "Confirm";
        case UiMessageBoardButtonType::Exit: return "Exit";
    }
    // Reached only if m_type holds a value outside the enum, as a cast could make.
    return defaultCaption;
}

}  // namespace Zarvo::Meta::Core::UI
