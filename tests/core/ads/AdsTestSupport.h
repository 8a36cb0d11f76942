#pragma once
// Shared by the ad tests: an analytics service that writes down each event as its log line
// shows it, frames of the runtime's fixed 1/60 s, and an ad manager over a network that only
// answers what the test tells it.

#include "core/ads/AbstractAdManager.h"
#include "core/ads/IronSourceAdConfig.h"
#include "core/analytics/IAnalytics.h"
#include "platform/engine/scene/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace AdsTesting {

class RecordingAnalytics : public Zarvo::Core::Analytics::IAnalytics {
public:
    std::vector<std::string> events;
    std::vector<Zarvo::Core::Analytics::ParametersFillerFn>& ParametersFiller() override { return m_fillers; }
    void CustomEvent(const std::string& name, std::optional<Zarvo::Core::Analytics::Parameters> parameters,
                     Zarvo::Core::Analytics::AnalyticsType, bool) override {
        Zarvo::Core::Analytics::AnalyticsEvent event(name);
        if (parameters) {
            for (const auto& [key, value] : *parameters) event.AddParameter(key, value);
        }
        events.push_back(event.ToString());
    }
    void CustomEvent(Zarvo::Core::Analytics::AnalyticsEvent event, Zarvo::Core::Analytics::AnalyticsType, bool) override {
        events.push_back(event.ToString());
    }

private:
    std::vector<Zarvo::Core::Analytics::ParametersFillerFn> m_fillers;
};

// Asks for a rewarded video whose callbacks write what they hear into `calls`.
inline void RequestRewarded(Zarvo::Core::Ads::IAds& ads, std::vector<std::string>& calls, const std::string& placement) {
    ads.TryShowRewardedVideo([&calls] { calls.push_back("closed"); }, [&calls] { calls.push_back("finished"); },
                             [&calls] { calls.push_back("success"); },
                             [&calls](const std::string& error) { calls.push_back("error " + error); }, placement);
}

inline void RunFrames(Engine::Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.Frame();
}

inline void RunSeconds(Engine::Runtime& runtime, double seconds) { RunFrames(runtime, static_cast<int>(seconds * 60.0 + 0.5)); }

// The network's side is the test's: it says what is ready and counts what was asked.
class TestAdManager final : public AbstractAdManager {
public:
    using AbstractAdManager::ShowInterstitial;

    bool interstitialReady = true;
    bool rewardedReady = true;
    int loads = 0;
    int shows = 0;

    void HideBanner() override {}

protected:
    void ShowRewardedVideo() override { ++shows; }
    void ShowInterstitial() override { ++shows; }
    void ShowBanner() override {}
    void LoadInterstitial() override { ++loads; }
    void LoadBanner() override {}
    bool IsRewardedVideoReady() const override { return rewardedReady; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void OnInitialize() override { LoadInterstitial(); }
};

template <class Manager>
struct Managed {
    std::shared_ptr<IronSourceAdConfig> config = std::make_shared<IronSourceAdConfig>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Manager> manager = std::make_shared<Manager>();
    Managed() {
        manager->m_adsConfig = config;
        manager->m_analytics = analytics;
    }
};

}  // namespace AdsTesting
