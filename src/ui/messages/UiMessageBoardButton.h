#pragma once
// A message board's button as the caller fills it: what the button says and what it does.

#include <functional>
#include <string>
#include <utility>

namespace Zarvo::Meta::Core::UI {

enum class UiMessageBoardButtonType { None = 0, Ok = 1, No = 2, Confirm = 3, Exit = 4 };

class UiMessageBoardButton {
public:
    using ButtonAction = std::function<void()>;

    UiMessageBoardButton() = default;
    UiMessageBoardButton(UiMessageBoardButtonType type, ButtonAction action)
        : m_type(type), m_action(std::move(action)) {}

    UiMessageBoardButtonType Type() const { return m_type; }
    // May be empty: the button then only closes its board.
    const ButtonAction& Action() const { return m_action; }

    // What the button shows: the template's own caption for None, else the type's name
    // ("Ok", "No", "Confirm", "Exit").
    std::string Caption(const std::string& defaultCaption) const;

private:
    UiMessageBoardButtonType m_type = UiMessageBoardButtonType::None;
    ButtonAction m_action;
};

}  // namespace Zarvo::Meta::Core::UI
