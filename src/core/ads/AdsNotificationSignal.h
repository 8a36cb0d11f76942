#pragma once
// A short message the ad service has for the player ("try again"), fired on the signal bus;
// the UI side shows it on the notification board. The ads sit below the UI, so they tell it
// through the bus instead of calling it.

#include <string>

namespace Zarvo::Core::Ads {

struct AdsNotificationSignal {
    std::string message;
    float lifeTime = 0.0f;  // seconds the board stays
};

}  // namespace Zarvo::Core::Ads
