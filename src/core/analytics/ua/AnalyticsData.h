#pragma once
// The user-acquisition record: launches, watched ads and ad clicks, and the highest milestone
// of each already reported. Stored as JSON under "AnalyticsData"; the first launch is kept in
// UTC, the last launch of a new day in local time, and each reads back with that meaning.

#include "platform/math/DateTime.h"

struct AnalyticsData {
    Engine::DateTime m_firstLaunch;  // UTC
    Engine::DateTime m_lastLaunch;   // local
    int m_loggedSession = 0;
    int m_sessionsCount = 0;
    int m_loggedSet = 0;
    int m_watchedAdsCount = 0;
    int m_loggedWatchedAds = 0;
    int m_adsClickedCount = 0;
    bool m_dayOneEventSended = false;  // kept in stored records; read by nobody
    bool m_dayOneLongSessionSended = false;
    bool m_dayTwoLongSessionSended = false;
    bool m_dayThreeLongSessionSended = false;
    bool m_longSessionSended = false;
};
