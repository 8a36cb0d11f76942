// The user-acquisition milestones over launches on a fixed clock, each launch a run of its
// own on one player data folder.
#include "core/analytics/DefaultParameters.h"
#include "core/analytics/ua/UAEventsController.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Runtime.h"
#include "storage/DataModelFixture.h"
#include "storage/Storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zarvo::Core::Analytics;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// Ads that never show anything: the test raises the click, close and reward events itself through
// the public members. The events it has no use for share one source, so a subscription to them is
// valid but stays silent.
class ClickAds final : public Zarvo::Core::Ads::IAds {
public:
    Rx::EventSource<bool>& EventOnRewardedVideoAvailabilityChanged() override { return m_availability; }
    Rx::EventSource<>& EventOnRewardedVideoAdShowFailed() override { return m_unused; }
    Rx::EventSource<>& EventOnRewardedVideoAdStartedEvent() override { return m_unused; }
    Rx::EventSource<>& EventOnRewardedVideoAdRewardedEvent() override { return m_rewarded; }
    Rx::EventSource<>& EventOnRewardedVideoAdClickedEvent() override { return m_unused; }
    Rx::EventSource<>& EventOnInterstitialAdClickedEvent() override { return m_clicked; }
    Rx::EventSource<>& EventOnInterstitialAdClosedEvent() override { return m_closed; }
    Rx::EventSource<>& EventOnBannerAdClickedEvent() override { return m_unused; }
    bool IsRewardedVideoAvailable() const override { return false; }
    bool IsInterstitialAvailable() const override { return false; }
    void TryShowRewardedVideo(std::function<void()>, std::function<void()>, std::function<void()>,
                              std::function<void(const std::string&)>, const std::string&) override {}
    bool ShowInterstitial(const std::string&) override { return false; }
    void DisplayBanner() override {}
    void HideBanner() override {}
    void ClearInterstitialTimer() override {}

    Rx::Event<> m_clicked, m_closed, m_rewarded;

private:
    Rx::Event<bool> m_availability;
    Rx::Event<> m_unused;
};

// Each event as "name" or, with default parameters, "name session_id=N"; with its type.
class RecordingAnalytics final : public IAnalytics {
public:
    std::vector<ParametersFillerFn>& ParametersFiller() override { return m_fillers; }
    void CustomEvent(const std::string& name, std::optional<Parameters>, AnalyticsType type, bool track) override {
        Record(name, type, track);
    }
    void CustomEvent(AnalyticsEvent event, AnalyticsType type, bool track) override { Record(event.Name(), type, track); }

    std::vector<ParametersFillerFn> m_fillers;
    std::vector<std::string> m_sent;

private:
    // Turns an event into one comparable line. UA is the usual type here and goes unmarked, so any
    // other type stands out in brackets. Parameters passed by the caller are not recorded.
    void Record(const std::string& name, AnalyticsType type, bool track) {
        std::string text = name;
        if (type != AnalyticsType::UA) text += " (" + std::string(AnalyticsTypeName(type)) + ")";
        if (track) {
            // The fillers run at the moment of sending, so the line shows the session number as it
            // was then, not as it is when the test compares.
            const std::optional<Parameters> defaults = CollectDefaultParameters(m_fillers);
            // This points into the local defaults above and must not outlive them. Missing
            // defaults and a missing key both read as "none".
            const AnalyticsValue* session = defaults ? defaults->Find("session_id") : nullptr;
            text += " session_id=" + (session != nullptr ? ToString(*session) : std::string("none"));
        }
        m_sent.push_back(text);
    }
};

// One row of the table. An empty function means nothing to do at that point. The sent list is
// compared whole and in order, so an unexpected extra event fails the row as well as a missing
// one.
struct Launch {
    const char* what;
    DateTime utcNow;
    std::function<void()> before;                // on the stored record, before the launch
    std::function<void(ClickAds&)> during;       // after the launch's bookkeeping
    std::vector<std::string> sent;
};

// The stored record, edited as JSON.
void EditRecord(const std::function<void(nlohmann::json&)>& edit) {
    // Parsing throws on text that is not JSON, so an edit needs a good record left by an earlier
    // launch.
    nlohmann::json record = nlohmann::json::parse(Engine::PlayerPrefs::GetString(UAEventsController::SavePath, ""));
    edit(record);
    Engine::PlayerPrefs::SetString(UAEventsController::SavePath, record.dump());
}

void Repeat(int times, Rx::Event<>& event) {
    for (int i = 0; i < times; ++i) event.Raise();
}

TEST(UAEventsController, MilestonesOverLaunches) {
    StorageTesting::TempDataDir data;
    // Midday UTC: the same calendar day in every time zone within eleven hours of it.
    const DateTime first(2027, 3, 10, 12, 0, 0, DateTimeKind::Utc);
    // Fractions move the time within a day: 0.1 is 2 h 24 min, so it is still 10 March at 14:24,
    // while 1.1 is 11 March at 14:24.
    const auto at = [&first](double days) { return first + TimeSpan::FromDays(days); };
    // The order matters, as each row starts from the record the row before left; a row put in
    // between shifts the session numbers after it. The fourth row sets the count to 4 with 1
    // logged, so its launch is session 5 and both 3 and 5 are sent. The fifth is session 6, and
    // its sixth click sends nothing more. The seventh falls on the sixth's date, 17 March, so it
    // sends no day event; a year later 16 March 2028 is again day 76 of its year, yet the event is
    // sent.
    const std::vector<Launch> launches = {
        {"first launch", at(0), {}, {}, {"bi_install (Default) session_id=1", "sessions_start_1", "day_1_session"}},
        {"same day", at(0.1), {}, {}, {}},
        {"next day", at(1), {}, {}, {"sessions_start_3", "day_1_session"}},
        {"thresholds skipped over", at(1.1),
         [] { EditRecord([](nlohmann::json& r) { r["m_sessionsCount"] = 4, r["m_loggedSession"] = 1; }); }, {},
         {"sessions_start_3", "sessions_start_5"}},
        {"five clicks on day 6, then a sixth", at(5.05), {}, [](ClickAds& ads) { Repeat(6, ads.m_clicked); },
         {"day_1_session", "5_ad_clicks_in_7_days session_id=6"}},
        {"clicks on day 8 are not counted", at(7.05),
         [] { EditRecord([](nlohmann::json& r) { r["m_adsClickedCount"] = 4; }); },
         [](ClickAds& ads) { ads.m_clicked.Raise(); }, {"day_1_session"}},
        {"the tenth closed interstitial", at(7.1), {},
         [](ClickAds& ads) {
             // A rewarded video counts together with closed interstitials: 9 closes and 1 reward
             // make 10, and 20 more closes make 30. Without the reward the total would stop at 29
             // and the second milestone would not come. The closes between the two send nothing.
             Repeat(9, ads.m_closed);
             ads.m_rewarded.Raise();
             Repeat(20, ads.m_closed);
         },
         {"ad_performed_inter_10", "ad_performed_inter_30"}},
        // 2028 is a leap year: 365 days on is the same day of the year, not the same date.
        {"a launch a year later", at(7.1 + 365), {}, {}, {"day_1_session"}},
        {"a damaged record counts as a first launch", at(400),
         [] { Engine::PlayerPrefs::SetString(UAEventsController::SavePath, "{\"m_sessionsCount\": "); }, {},
         {"bi_install (Default) session_id=1", "sessions_start_1", "day_1_session"}},
    };
    for (const Launch& launch : launches) {
        SCOPED_TRACE(launch.what);
        Engine::RuntimeOptions options;
        options.dataDir = data.Path();
        options.fixedFrameDelta = 0.1;
        // A new runtime for each pass stands for a new process; only the data folder carries over.
        Engine::Runtime runtime(options);
        // The time is captured by value, so the clock does not depend on the loop's variables.
        DateTime::SetClockOverride([now = launch.utcNow] { return now; });
        // The edit needs the runtime for its preferences and must come before Initialize, which
        // would otherwise work from the unedited record.
        if (launch.before) launch.before();
        auto ads = std::make_shared<ClickAds>();
        auto analytics = std::make_shared<RecordingAnalytics>();
        UAEventsController controller;
        // The dependencies are set by hand, with no container, and must all be in place before
        // Initialize.
        controller.m_ads = ads;
        controller.Storage = std::make_shared<Zarvo::Storage::Storage>();
        controller.Analytics = analytics;
        controller.Initialize();
        // A frame passes before the ad events, so they meet a launch that is already counted.
        runtime.Frame();
        if (launch.during) launch.during(*ads);
        EXPECT_EQ(analytics->m_sent, launch.sent);
        // Dispose has to take the controller's filler off the analytics list, which outlives it
        // here; a filler left behind could be called after the controller is gone.
        controller.Dispose();
        EXPECT_TRUE(analytics->m_fillers.empty());
    }
    // The override is global and would freeze time for later tests in the same process.
    DateTime::SetClockOverride({});

    // The last launch's runtime ended with the loop, so this one reads what was really stored.
    Engine::RuntimeOptions options;
    options.dataDir = data.Path();
    Engine::Runtime runtime(options);
    // The unreadable text is kept unchanged under a key of its own, while the normal key gets a
    // fresh record that counts one session.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Zarvo::Storage::Storage::DamagedKey(UAEventsController::SavePath), ""),
              "{\"m_sessionsCount\": ");
    const nlohmann::json stored = nlohmann::json::parse(Engine::PlayerPrefs::GetString(UAEventsController::SavePath, ""));
    EXPECT_EQ(stored["m_sessionsCount"], 1);
    // Ad clicks count again for a week from then.
    EXPECT_EQ(DateTime::Parse(stored["m_firstLaunch"].get<std::string>()), at(400));
}

}  // namespace
