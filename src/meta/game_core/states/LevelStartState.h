#pragma once
// Opens a level: counts the attempt, records the level number, sets the sub-levels and
// restarts the level has, reports "game_start_level" and the level start, and moves on.

#include "meta/game_core/BaseGameState.h"

namespace Zarvo::Core::Analytics {
class IAnalytics;
}
namespace Zarvo::Meta::Core::Model::User {
class User;
}

class LevelStartState final : public BaseGameState {
public:
    // From the container.
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> m_analytics;

protected:
    void OnEnter() override;
};
