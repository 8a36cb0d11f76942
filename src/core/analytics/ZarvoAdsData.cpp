/*
 * Describes the attribution settings asset to the reflection registry as a scriptable object with
 * six text fields.
 */
#include "core/analytics/ZarvoAdsData.h"

#include "platform/reflect/TypeRegistry.h"

namespace {
// Each field name is a text separate from the C++ member, so renaming a member does not rename the
// field the registry knows.
const bool registered = Reflect::Register<ZarvoAdsData>("ZarvoAdsData")
                            .Base<Engine::ScriptableObject>()
                            .Field("BundleID", &ZarvoAdsData::BundleID)
                            .Field("AppstoreAppID", &ZarvoAdsData::AppstoreAppID)
                            .Field("AppsFlyerAndroidKey", &ZarvoAdsData::AppsFlyerAndroidKey)
                            .Field("AppsFlyerIosKey", &ZarvoAdsData::AppsFlyerIosKey)
                            .Field("AdMobIosApplicationId", &ZarvoAdsData::AdMobIosApplicationId)
                            .Field("AdMobAndroidApplicationId", &ZarvoAdsData::AdMobAndroidApplicationId);
}  // namespace
