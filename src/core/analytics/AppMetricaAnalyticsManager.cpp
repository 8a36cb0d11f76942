/*
 * Sends each event to the app-metrics SDK under its own name, with the parameters passed through
 * ToEventParameters, and returns the SDK's answer, or false when no SDK was injected.
 */
#include "core/analytics/AppMetricaAnalyticsManager.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {
const bool registered = Reflect::Register<AppMetricaAnalyticsManager>("AppMetricaAnalyticsManager")
                            .Base<AnalyticsManager>()
                            .Inject("m_sdk", &AppMetricaAnalyticsManager::m_sdk);
}  // namespace

bool AppMetricaAnalyticsManager::SendEvent(const std::string& customEvent, const Parameters& customEventParams) {
    return m_sdk && m_sdk->ReportEvent(customEvent, ToEventParameters(customEventParams));
}
