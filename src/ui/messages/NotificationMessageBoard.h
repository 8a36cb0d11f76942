#pragma once
// The notification board: a message that closes itself once its lifetime has passed. The
// lifetime counts scaled game time from the board's Initialize, before its show animation;
// an update starts it over. Main thread only.

#include "platform/engine/scene/Routine.h"
#include "platform/object/Object.h"
#include "ui/messages/NotificationMessageBoardData.h"
#include "ui/messages/UIMessageBoard.h"

#include <memory>

namespace Engine::UI {
class Text;
}

namespace Zarvo::Meta::Core::UI {

class NotificationMessageBoard : public UIMessageBoard<NotificationMessageBoardData> {
public:
    void Initialize(std::shared_ptr<UIPanelData> data) override;
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override;
    void DeInitialize() override;

    // Stops the earlier lifetime routine and counts from 0: at once, and then every frame,
    // asks to be hidden once the time has reached the lifetime, else adds the frame's time.
    Engine::Routine LifeTimeCoroutine();

private:
    friend bool RegisterNotificationMessageBoard();

    Engine::Handle<Engine::UI::Text> m_message;
    Engine::RoutineHandle m_lifeTimeCoroutine;
    bool m_lifeTimeRunning = false;
    double m_currentTime = 0.0;  // seconds; double so that whole frames sum to the lifetime
};

}  // namespace Zarvo::Meta::Core::UI
