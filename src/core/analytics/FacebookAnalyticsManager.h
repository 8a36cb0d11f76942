#pragma once
// The social SDK's app events: starts the SDK (or marks the app activated when it has
// started) on creation and again on each return from pause; sends each event with no value
// to sum and the parameters unchanged. Main thread only.

#include "core/analytics/AnalyticsManager.h"
#include "platform/sdk/SocialAppEvents.h"

#include <memory>

class FacebookAnalyticsManager final : public AnalyticsManager {
public:
    Type AnalyticsType() const override { return Type::Facebook; }
    void Awake() override;
    bool SendEvent(const std::string& customEvent, const Parameters& customEventParams) override;
    // The application's pause (true) and return (false).
    void OnApplicationPause(bool paused) override;

    std::shared_ptr<Sdk::SocialAppEvents> m_sdk;  // injected

private:
    void InitOrActivate();
};
