#pragma once
// What the notification board shows, and for how long.

#include "ui/UIPanelData.h"

#include <string>
#include <utility>

namespace Zarvo::Meta::Core::UI {

class NotificationMessageBoardData : public UIPanelData {
public:
    const std::string& Message() const { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    // Seconds of game time from the board's Initialize (or its last update) until it hides.
    float LifeTime() const { return m_lifeTime; }
    void SetLifeTime(float seconds) { m_lifeTime = seconds; }

private:
    std::string m_message;
    float m_lifeTime = 1.0f;
};

}  // namespace Zarvo::Meta::Core::UI
