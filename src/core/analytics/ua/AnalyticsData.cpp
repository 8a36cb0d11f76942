/*
 * Describes the user-acquisition record to the reflection registry. UAEventsController looks this
 * description up and pairs it with the record whenever its persistence is asked for.
 */
#include "core/analytics/ua/AnalyticsData.h"

#include "platform/reflect/TypeRegistry.h"

namespace {
// Counters and their logged markers have to be kept together. If a count came back from storage
// but its marker read 0, every threshold at or below that count would be reported a second time.
const bool registered = Reflect::Register<AnalyticsData>("AnalyticsData")
                            .Field("m_firstLaunch", &AnalyticsData::m_firstLaunch)
                            .Field("m_lastLaunch", &AnalyticsData::m_lastLaunch)
                            .Field("m_loggedSession", &AnalyticsData::m_loggedSession)
                            .Field("m_sessionsCount", &AnalyticsData::m_sessionsCount)
                            .Field("m_loggedSet", &AnalyticsData::m_loggedSet)
                            .Field("m_watchedAdsCount", &AnalyticsData::m_watchedAdsCount)
                            .Field("m_loggedWatchedAds", &AnalyticsData::m_loggedWatchedAds)
                            .Field("m_adsClickedCount", &AnalyticsData::m_adsClickedCount)
                            .Field("m_dayOneEventSended", &AnalyticsData::m_dayOneEventSended)
                            .Field("m_dayOneLongSessionSended", &AnalyticsData::m_dayOneLongSessionSended)
                            .Field("m_dayTwoLongSessionSended", &AnalyticsData::m_dayTwoLongSessionSended)
                            .Field("m_dayThreeLongSessionSended", &AnalyticsData::m_dayThreeLongSessionSended)
                            .Field("m_longSessionSended", &AnalyticsData::m_longSessionSended);
}  // namespace
