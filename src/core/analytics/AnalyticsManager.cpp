/*
 * Ties a sender to the run's analytics hub and filters the events it receives. Start registers it,
 * CustomEvent then checks the type, sends and logs, and OnDestroy takes it off the same hub.
 */
#include "core/analytics/AnalyticsManager.h"

#include "core/analytics/ZarvoAdsAnalytics.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <cctype>

namespace {
const bool registered = Reflect::Register<AnalyticsManager>("AnalyticsManager").Base<Engine::Component>();
}  // namespace

void AnalyticsManager::Awake() { Engine::DontDestroyOnLoad(GetGameObject()); }

void AnalyticsManager::Start() { RegisterAnalyticsManager(); }

void AnalyticsManager::OnDestroy() {
    // The lock fails when the hub is gone or Start never ran; there is then nothing to undo.
    if (std::shared_ptr<ZarvoAdsAnalytics> analytics = m_registeredWith.lock()) analytics->UnregisterAnalyticsManager(*this);
}

void AnalyticsManager::RegisterAnalyticsManager() {
    const std::shared_ptr<ZarvoAdsAnalytics>& analytics = ZarvoAdsAnalytics::Instance();
    analytics->RegisterAnalyticsManager(*this);
    m_registeredWith = analytics;
}

std::optional<bool> AnalyticsManager::CustomEvent(const AnalyticsEvent& analyticsEvent, Type analyticsType) {
    // A sender for Appsflyer (8) skips Default (23 = 1 + 2 + 4 + 16) but answers to UA (12 = 4 +
    // 8).
    if (!Zarvo::Core::Analytics::HasFlags(analyticsType, AnalyticsType())) return std::nullopt;
    const bool delivered = SendEvent(analyticsEvent.Name(), analyticsEvent.GetParameters());
    // Logged whether or not the SDK delivered the event.
    LogEvent(analyticsEvent);
    return delivered;
}

void AnalyticsManager::LogEvent(const AnalyticsEvent& analyticsEvent) const {
    std::string service(Zarvo::Core::Analytics::AnalyticsTypeName(AnalyticsType()));
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char cast.
    for (char& c : service) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Engine::Debug::Log("[event_{}] {}", service, analyticsEvent.ToString());
}

Sdk::EventParameters AnalyticsManager::ToEventParameters(const Parameters& parameters) {
    return Sdk::EventParameters(parameters.begin(), parameters.end());
}
