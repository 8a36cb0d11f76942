#pragma once
// The attribution SDK: each event as a rich event whose values are texts ("NULL" for an
// absent value). Main thread only.

#include "core/analytics/AnalyticsManager.h"
#include "platform/sdk/Attribution.h"

#include <memory>

class AppsflyerAnalyticsManager final : public AnalyticsManager {
public:
    Type AnalyticsType() const override { return Type::Appsflyer; }
    bool SendEvent(const std::string& customEvent, const Parameters& customEventParams) override;

    std::shared_ptr<Sdk::Attribution> m_sdk;  // injected
};
