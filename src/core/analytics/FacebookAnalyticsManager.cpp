/*
 * Keeps the social SDK started and the app marked active, and logs events through it. Awake and
 * each return from pause take the same path, which either activates at once or starts the SDK and
 * activates on completion. Without an injected SDK that path does nothing and SendEvent returns
 * false.
 */
#include "core/analytics/FacebookAnalyticsManager.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {
const bool registered = Reflect::Register<FacebookAnalyticsManager>("FacebookAnalyticsManager")
                            .Base<AnalyticsManager>()
                            .Inject("m_sdk", &FacebookAnalyticsManager::m_sdk);
}  // namespace

void FacebookAnalyticsManager::Awake() {
    InitOrActivate();
    AnalyticsManager::Awake();
}

void FacebookAnalyticsManager::OnApplicationPause(bool paused) {
    if (!paused) InitOrActivate();
}

void FacebookAnalyticsManager::InitOrActivate() {
    if (!m_sdk) return;
    if (m_sdk->IsInitialized()) {
        m_sdk->ActivateApp();
        return;
    }
    // The completion may come after this sender is gone; the SDK outlives it.
    m_sdk->Init([sdk = std::weak_ptr<Sdk::SocialAppEvents>(m_sdk)] {
        if (auto alive = sdk.lock()) alive->ActivateApp();
    });
}

bool FacebookAnalyticsManager::SendEvent(const std::string& customEvent, const Parameters& customEventParams) {
    return m_sdk && m_sdk->LogAppEvent(customEvent, std::nullopt, ToEventParameters(customEventParams));
}
