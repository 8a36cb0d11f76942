/*
 * Keeps a stored record of sessions, watched ads and ad clicks, and sends user-acquisition events
 * when they reach set milestones. Initialize subscribes to the ad events and adds the session
 * filler; a frame later PostInit loads or creates the record, counts the launch and saves. Later
 * ad and level events update the same record and save it again. Markers and flags in the record
 * stop a milestone from being sent twice, also across launches. Dispose takes back what Initialize
 * added.
 */
#include "core/analytics/ua/UAEventsController.h"

#include "platform/data/Debug.h"
#include "platform/rx_frame/FrameTimers.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

using Engine::DateTime;
using Engine::TimeSpan;
using Zarvo::Core::Analytics::AnalyticsEvent;
using Zarvo::Core::Analytics::AnalyticsType;

namespace {
const bool registered = Reflect::Register<UAEventsController>("UAEventsController")
                            .Inject("m_ads", &UAEventsController::m_ads)
                            .Inject("Storage", &UAEventsController::Storage)
                            .Inject("Analytics", &UAEventsController::Analytics)
                            .Inject("m_attribution", &UAEventsController::m_attribution);
}  // namespace

Zarvo::Storage::PersistenceRecord UAEventsController::Persistence() const {
    return {m_data, Reflect::Registry::Get().Find<AnalyticsData>()};
}

bool UAEventsController::SetPersistence(Zarvo::Storage::PersistenceRecord record) {
    // The exact type check is what makes the static cast below valid; a refused record leaves the
    // current one in place.
    if (record.object == nullptr || record.type == nullptr || record.type->cppType != typeid(AnalyticsData)) {
        Engine::Debug::LogError("UAEventsController was given a record of {}", record.type ? record.type->name : "no class");
        return false;
    }
    m_data = std::static_pointer_cast<AnalyticsData>(std::move(record.object));
    return true;
}

void UAEventsController::Initialize() {
    Engine::Debug::Log("Initialize UAEvent");
    if (m_ads) {
        // The callbacks capture this, so their subscriptions are kept in m_subscriptions for
        // Dispose to drop.
        m_subscriptions.push_back(m_ads->EventOnRewardedVideoAdRewardedEvent().Add([this] { RewardedVideoAdRewardedEvent(); }));
        m_subscriptions.push_back(m_ads->EventOnRewardedVideoAdClickedEvent().Add([this] { RewardedVideoAdClickedEvent(); }));
        m_subscriptions.push_back(m_ads->EventOnInterstitialAdClickedEvent().Add([this] { InterstitialAdClickedEvent(); }));
        m_subscriptions.push_back(m_ads->EventOnInterstitialAdClosedEvent().Add([this] { InterstitialAdClosedEvent(); }));
        m_subscriptions.push_back(m_ads->EventOnBannerAdClickedEvent().Add([this] { BannerAdClickedEvent(); }));
    }
    m_subscriptions.push_back(Rx::NextFrame().Subscribe([this](const Rx::Unit&) { PostInit(); }));
    if (Analytics) Analytics->ParametersFiller().push_back(SessionIdFiller{this});
}

void UAEventsController::Dispose() {
    if (Analytics) {
        // The filler list belongs to the service and is shared, so only a SessionIdFiller that
        // points at this controller is removed. Fillers of another kind give a null target and
        // stay.
        std::erase_if(Analytics->ParametersFiller(), [this](const Zarvo::Core::Analytics::ParametersFillerFn& filler) {
            const auto* own = filler.target<SessionIdFiller>();
            return own != nullptr && own->owner == this;
        });
    }
    m_subscriptions.clear();
}

std::optional<UAEventsController::Parameters> UAEventsController::SetAnalitycsParams(
    std::optional<Parameters> customEventParams) const {
    if (!customEventParams) customEventParams.emplace();
    customEventParams->Set("session_id", m_data->m_sessionsCount);
    return customEventParams;
}

void UAEventsController::PostInit() {
    if (!Storage || !Analytics) {
        Engine::Debug::LogError("UAEventsController: no storage or analytics service; the launch is not counted");
        return;
    }
    // The storage answers inside Subscribe.
    bool stored = false;
    // Both callbacks write to locals by reference, which holds only because the answers arrive
    // before this method returns.
    const Rx::Subscription asked = Storage->HasProperty(SavePath).Subscribe([&stored](const bool& has) { stored = has; });
    bool loaded = false;
    const Rx::Subscription load =
        stored ? Storage->Load(*this, SavePath).Subscribe([&loaded](const bool& ok) { loaded = ok; }) : Rx::Subscription();
    SetLoadRan();
    // A record that did not read (the storage has kept its text aside) counts as none.
    if (!loaded) {
        m_data = std::make_shared<AnalyticsData>();
        m_data->m_firstLaunch = DateTime::UtcNow();
        // Dated a day back so that FirstSessionInADayEvent, called below, sees a different date
        // and counts the very first launch as the first of its day.
        m_data->m_lastLaunch = DateTime::Now() - TimeSpan::FromDays(1);
        Save();
    }
    AnalyticsData& data = *m_data;
    // Counted before any event is sent, so the session filler already gives 1 for the install
    // event.
    ++data.m_sessionsCount;
    if (data.m_sessionsCount == 1) {
        AnalyticsEvent install("bi_install");
        install.AddParameter("appsflyer_device_id", m_attribution ? m_attribution->GetAttributionId() : std::string());
        Analytics->CustomEvent(std::move(install), AnalyticsType::Default, true);
    }
    SessionStartEvent();
    FirstSessionInADayEvent();
    Save();
}

void UAEventsController::SessionStartEvent() {
    ReportThresholds(m_data->m_sessionsCount, m_sessionsForLog, m_data->m_loggedSession, "sessions_start_{}");
}

// Calendar dates, not days of the year: the same day a year later is another day.
void UAEventsController::FirstSessionInADayEvent() {
    const DateTime now = DateTime::Now();
    // Only the local dates are compared: a launch at 23:50 and another at 00:10 fall on different
    // days. Despite its name, the event below goes out on the first launch of each new date, not
    // just on day one.
    if (m_data->m_lastLaunch.ToLocalTime().Date() == now.Date()) return;
    m_data->m_lastLaunch = now;
    SendUA("day_1_session", false);
}

void UAEventsController::AdsClickedEvent() {
    // Once the window after the first launch has passed, clicks are neither counted nor saved.
    if (DateTime::UtcNow() >= m_data->m_firstLaunch + TimeSpan::FromDays(m_logSessionsDays)) return;
    // Testing for equality after the increment sends this once: the sixth click makes the count 6,
    // and it never returns to 5.
    if (++m_data->m_adsClickedCount == 5) SendUA("5_ad_clicks_in_7_days", true);
    Save();
}

void UAEventsController::WatchAdsEvent() {
    ++m_data->m_watchedAdsCount;
    ReportThresholds(m_data->m_watchedAdsCount, m_watchAdsForLog, m_data->m_loggedWatchedAds, "ad_performed_inter_{}");
    Save();
}

void UAEventsController::SetEndEvent(int level) {
    // The level number itself serves as the counter, so a jump past several thresholds reports
    // each of them. The marker changes only in memory here; OnSetCompleted saves it.
    ReportThresholds(level, m_setsForLog, m_data->m_loggedSet, "level_{}_finished");
}

void UAEventsController::OnSetCompleted(int obj) {
    SetEndEvent(obj);
    Save();
}

// Days here are 24-hour spans from the first launch in UTC, not calendar dates. Calls 1, 30 and 50
// hours after it set the three flags in turn, and the last sends the event. Without the call at 30
// hours, the third flag is still set but nothing is sent. The flags are not saved here.
void UAEventsController::OneSessionEachThreeDaysEvent() {
    AnalyticsData& data = *m_data;
    const DateTime first = data.m_firstLaunch;
    const DateTime now = DateTime::UtcNow();
    const auto day = [&first](int n) { return first + TimeSpan::FromDays(n); };
    if (now >= day(3)) return;
    // The spans share their end points; at exactly 24 hours an unset first flag is taken before
    // the second.
    if (!data.m_dayOneLongSessionSended && first <= now && now <= day(1)) {
        data.m_dayOneLongSessionSended = true;
        return;
    }
    if (!data.m_dayTwoLongSessionSended && day(1) <= now && now <= day(2)) {
        data.m_dayTwoLongSessionSended = true;
        return;
    }
    if (!data.m_dayThreeLongSessionSended && day(2) <= now && now <= day(3)) {
        data.m_dayThreeLongSessionSended = true;
        if (data.m_dayOneLongSessionSended && data.m_dayTwoLongSessionSended && !data.m_longSessionSended) {
            data.m_longSessionSended = true;
            SendUA("1_session_each_3_days", false);
        }
    }
}

// Thresholds must be in ascending order, because the marker rises to each one reported and blocks
// any lower one after it. With thresholds 2, 5 and 10, a marker of 0 and a counter of 6, this
// sends 2 and 5 and leaves the marker at 5.
void UAEventsController::ReportThresholds(int counter, std::span<const int> thresholds, int& marker,
                                          std::string_view eventFormat) {
    for (const int threshold : thresholds) {
        if (marker < threshold && counter >= threshold) {
            marker = threshold;
            // The format arrives at run time, so fmt cannot check it while compiling; a malformed
            // one throws here.
            SendUA(fmt::format(fmt::runtime(eventFormat), threshold), false);
        }
    }
}

void UAEventsController::SendUA(const std::string& name, bool trackDefaultParams) {
    if (Analytics) Analytics->CustomEvent(name, std::nullopt, AnalyticsType::UA, trackDefaultParams);
}

void UAEventsController::Save() {
    if (Storage) Storage->Save(*this, SavePath);
}
