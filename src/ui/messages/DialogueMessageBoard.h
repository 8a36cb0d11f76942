#pragma once
// The dialogue board: a message with a confirm and a decline button; each runs its own
// callback and closes the board. An update changes only the message: the captions stay as
// the Initialize set them. Main thread only.

#include "platform/object/Object.h"
#include "ui/messages/DialogueMessageBoardData.h"
#include "ui/messages/UIMessageBoard.h"

#include <memory>
#include <string>

namespace Engine::UI {
class Text;
}

namespace Zarvo::Meta::Core::UI {

class DialogueMessageBoard : public UIMessageBoard<DialogueMessageBoardData> {
public:
    // Remembers the buttons' captions in the template, for buttons of type None.
    void Awake() override;
    void Initialize(std::shared_ptr<UIPanelData> data) override;
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override;

    // Bound to the buttons in the template.
    void OnConfirmButtonClick();
    void OnDeclineButtonClick();

private:
    friend bool RegisterDialogueMessageBoard();

    Engine::Handle<Engine::UI::Text> m_message;
    Engine::Handle<Engine::UI::Text> m_confirmButtonName;
    Engine::Handle<Engine::UI::Text> m_declineButtonName;
    std::string m_confirmButtonDefaultName;
    std::string m_declineButtonDefaultName;
};

}  // namespace Zarvo::Meta::Core::UI
