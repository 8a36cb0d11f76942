#pragma once
// The base of the per-service senders: a scene component kept across scene loads that, before
// its first frame, registers with the run's ZarvoAdsAnalytics and then hears every event; it
// passes on those whose type selects its service, writing one log line each:
//   [event_<service in lower case>] name ("k": "v", ...)
// A sender unregisters when it is destroyed, so a destroyed sender is never called.
// Main thread only.

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsType.h"
#include "platform/engine/scene/Component.h"
#include "platform/sdk/IEventCollector.h"

#include <memory>
#include <optional>
#include <string>

class ZarvoAdsAnalytics;

class AnalyticsManager : public Engine::Component {
public:
    using Type = Zarvo::Core::Analytics::AnalyticsType;
    using AnalyticsEvent = Zarvo::Core::Analytics::AnalyticsEvent;
    using Parameters = Zarvo::Core::Analytics::Parameters;

    // The one service this sender serves.
    virtual Type AnalyticsType() const = 0;
    // Kept across scene loads.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Hands the event to the service's SDK; false when the SDK had nowhere to deliver it.
    virtual bool SendEvent(const std::string& customEvent, const Parameters& customEventParams) = 0;

    // When every flag of this sender's type is set in `analyticsType`: SendEvent, then the log
    // line, and whether the SDK delivered it; otherwise nothing and no answer.
    std::optional<bool> CustomEvent(const AnalyticsEvent& analyticsEvent, Type analyticsType);
    void LogEvent(const AnalyticsEvent& analyticsEvent) const;
    void RegisterAnalyticsManager();

protected:
    // The SDKs take the same values the events carry.
    static Sdk::EventParameters ToEventParameters(const Parameters& parameters);

private:
    // The run's instance this sender registered with.
    std::weak_ptr<ZarvoAdsAnalytics> m_registeredWith;
};
