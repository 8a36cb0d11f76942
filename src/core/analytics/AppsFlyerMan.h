#pragma once
// Starts the attribution SDK before its first frame with the settings of its ZarvoAdsData:
// the developer key, the app id, and its own object as the receiver of the SDK's answers.
// Main thread only.

#include "core/analytics/ZarvoAdsData.h"
#include "platform/engine/scene/Component.h"
#include "platform/sdk/Attribution.h"

#include <memory>

class AppsFlyerMan final : public Engine::Component {
public:
    void Start() override;

    Engine::Handle<::ZarvoAdsData> ZarvoAdsData;
    std::shared_ptr<Sdk::Attribution> m_sdk;  // injected
};
