/*
 * Registers the rewarded-video outcomes and the config's two fields with the reflection registry
 * under string names.
 */
#include "core/ads/ZarvoAdsSimulationConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace Modules::Core::Scripts {
namespace {

using Config = ZarvoAdsSimulationConfig;

// Evaluated during static initialization; the && chain registers the class only after the enum
// registration has returned true.
const bool registered =
    Reflect::RegisterEnum<Config::AdsRewardCase>("ZarvoAdsSimulationConfig.AdsRewardCase",
                                                 {{"None", 0}, {"RewardWatched", 1}, {"CloseReward", 2}, {"NoInternet", 3}}) &&
    Reflect::Register<Config>("ZarvoAdsSimulationConfig")
        .Base<Engine::ScriptableObject>()
        .Field("m_rewardCase", &Config::m_rewardCase)
        .Field("m_delayToEndAds", &Config::m_delayToEndAds);

}  // namespace
}  // namespace Modules::Core::Scripts
