/*
 * Starts the attribution SDK in Start with the Android key and bundle id from the settings asset;
 * if the asset or the SDK is absent, it logs one warning and starts nothing.
 */
#include "core/analytics/AppsFlyerMan.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {
const bool registered = Reflect::Register<AppsFlyerMan>("AppsFlyerMan")
                            .Base<Engine::Component>()
                            .Field("ZarvoAdsData", &AppsFlyerMan::ZarvoAdsData)
                            .Inject("m_sdk", &AppsFlyerMan::m_sdk);
}  // namespace

void AppsFlyerMan::Start() {
    const ::ZarvoAdsData* data = ZarvoAdsData.Get();
    if (data == nullptr || !m_sdk) {
        Engine::Debug::LogWarning("AppsFlyerMan: no ZarvoAdsData settings; the attribution SDK is not started");
        return;
    }
    // The key and app id are set first, so the SDK holds both by the time Init runs.
    m_sdk->SetDeveloperKey(data->AppsFlyerAndroidKey);
    m_sdk->SetAppId(data->BundleID);
    m_sdk->Init(data->AppsFlyerAndroidKey, GetGameObject().Name());
}
