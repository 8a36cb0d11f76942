#pragma once
// The confirmation board: a message and one button, which runs the caller's callback and
// closes the board. Main thread only.

#include "platform/object/Object.h"
#include "ui/messages/ConfirmMessageBoardData.h"
#include "ui/messages/UIMessageBoard.h"

#include <memory>
#include <string>

namespace Engine::UI {
class Text;
}

namespace Zarvo::Meta::Core::UI {

class ConfirmMessageBoard : public UIMessageBoard<ConfirmMessageBoardData> {
public:
    // Remembers the button's caption in the template, for buttons of type None.
    void Awake() override;
    void Initialize(std::shared_ptr<UIPanelData> data) override;
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override;

    // Bound to the button in the template.
    void OnClick();

private:
    friend bool RegisterConfirmMessageBoard();

    void ShowData();

    Engine::Handle<Engine::UI::Text> m_message;
    Engine::Handle<Engine::UI::Text> m_buttonName;
    std::string m_buttonDefaultName;
};

}  // namespace Zarvo::Meta::Core::UI
