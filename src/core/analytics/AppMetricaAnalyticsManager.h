#pragma once
// The app-metrics SDK: each event reported with its name and parameters. Main thread only.

#include "core/analytics/AnalyticsManager.h"
#include "platform/sdk/AppMetrics.h"

#include <memory>

class AppMetricaAnalyticsManager final : public AnalyticsManager {
public:
    Type AnalyticsType() const override { return Type::AppMetrica; }
    bool SendEvent(const std::string& customEvent, const Parameters& customEventParams) override;

    std::shared_ptr<Sdk::AppMetrics> m_sdk;  // injected
};
