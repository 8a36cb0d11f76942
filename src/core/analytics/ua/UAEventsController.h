#pragma once
// The user-acquisition milestones: the install, the first launches, the first launch of each
// calendar day, five ad clicks in the first week, numbers of watched ads, finished levels and
// play on each of the first three days. Counts them in its own AnalyticsData record, stored
// under "AnalyticsData" after the launch bookkeeping (the frame after creation), after every
// counted click, watched ad and finished-level report. Adds the default parameter
// "session_id" (the launch count). Hears the ad service's clicks, closed interstitials and
// rewards through IAds' events. Main thread only; the clock is DateTime's.
//
// A stored record that cannot be read counts as a first launch: the storage keeps its text
// under "AnalyticsData.damaged" and a fresh record is stored.

#include "core/ads/IAds.h"
#include "core/analytics/IAnalytics.h"
#include "core/analytics/ua/AnalyticsData.h"
#include "platform/di/IInitializable.h"
#include "platform/rx/Subscription.h"
#include "platform/sdk/Attribution.h"
#include "storage/IStorage.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class UAEventsController final : public Zarvo::Storage::IPersistence,
                                 public DI::IInitializable,
                                 public DI::IDisposable {
public:
    using Parameters = Zarvo::Core::Analytics::Parameters;

    static constexpr const char* SavePath = "AnalyticsData";

    // Ad clicks count for this many days after the first launch.
    int m_logSessionsDays = 7;
    std::array<int, 4> m_sessionsForLog{1, 3, 5, 10};
    std::array<int, 6> m_setsForLog{1, 3, 7, 14, 30, 60};
    std::array<int, 4> m_watchAdsForLog{10, 30, 50, 100};

    std::shared_ptr<Zarvo::Core::Ads::IAds> m_ads;                    // injected
    std::shared_ptr<Zarvo::Storage::IStorage> Storage;                // injected
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> Analytics;    // injected
    std::shared_ptr<Sdk::Attribution> m_attribution;                  // injected: the device's id

    AnalyticsData& Data() { return *m_data; }

    bool JustCreate() const override { return m_justCreate; }
    void SetJustCreate(bool justCreate) override { m_justCreate = justCreate; }
    Zarvo::Storage::PersistenceRecord Persistence() const override;
    bool SetPersistence(Zarvo::Storage::PersistenceRecord record) override;
    bool LoadRan() const override { return m_loadRan; }
    void SetLoadRan() override { m_loadRan = true; }

    // Subscribes to the ad service, schedules PostInit for the next frame, adds the filler.
    void Initialize() override;
    // Removes the filler and the ad subscriptions.
    void Dispose() override;

    void RewardedVideoAdRewardedEvent() { WatchAdsEvent(); }
    void RewardedVideoAdClickedEvent() { AdsClickedEvent(); }
    void InterstitialAdClickedEvent() { AdsClickedEvent(); }
    void InterstitialAdClosedEvent() { WatchAdsEvent(); }
    void BannerAdClickedEvent() { AdsClickedEvent(); }

    // Once a launch: the stored record (or a first launch), the launch counted and reported.
    void PostInit();
    void SessionStartEvent();
    void FirstSessionInADayEvent();
    void AdsClickedEvent();
    void WatchAdsEvent();
    void SetEndEvent(int level);
    void OnSetCompleted(int obj);
    void OneSessionEachThreeDaysEvent();

    std::optional<Parameters> SetAnalitycsParams(std::optional<Parameters> customEventParams) const;

private:
    // The filler this controller adds, found again by its owner when it is removed.
    struct SessionIdFiller {
        const UAEventsController* owner;
        std::optional<Parameters> operator()(std::optional<Parameters> parameters) const {
            return owner->SetAnalitycsParams(std::move(parameters));
        }
    };

    // Each threshold the counter has reached and the marker has not, in order: the marker
    // moves to it and `eventFormat` ("..{}..") is sent with it.
    void ReportThresholds(int counter, std::span<const int> thresholds, int& marker, std::string_view eventFormat);
    void SendUA(const std::string& name, bool trackDefaultParams);
    void Save();

    std::shared_ptr<AnalyticsData> m_data = std::make_shared<AnalyticsData>();
    bool m_justCreate = false;
    bool m_loadRan = false;
    std::vector<Rx::Subscription> m_subscriptions;
};
