#pragma once
// How the ad simulator answers rewarded videos; the debug options change it at run time.
// Made in code with its defaults (nothing is authored).

#include "platform/engine/scene/ScriptableObject.h"

#include <cstdint>

namespace Modules::Core::Scripts {

class ZarvoAdsSimulationConfig : public Engine::ScriptableObject {
public:
    enum class AdsRewardCase : std::int32_t {
        None = 0,           // rewarded videos are refused
        RewardWatched = 1,  // watched to the end
        CloseReward = 2,    // closed early by the player
        NoInternet = 3      // none can be shown
    };

    AdsRewardCase RewardCase() const { return m_rewardCase; }
    void SetRewardCase(AdsRewardCase rewardCase) { m_rewardCase = rewardCase; }
    float DelayToEndAds() const { return m_delayToEndAds; }

    AdsRewardCase m_rewardCase = AdsRewardCase::RewardWatched;
    float m_delayToEndAds = 0.3f;  // seconds a simulated video plays
};

}  // namespace Modules::Core::Scripts
