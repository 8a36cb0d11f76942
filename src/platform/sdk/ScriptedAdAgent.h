#pragma once
// The ad-mediation agent of the desktop: it plays no ads but answers as an ad script says
// (AdScript.h). Each answer is a notification raised from a frame timer on unscaled time, so
// it comes on the main thread in a later frame, the same frame in every headless run with
// the same frame time, and an ad plays on while the game's time scale is 0.
//
// While an interstitial or a rewarded video plays (from the show call to its "closed" step)
// the ad card covers the screen and the application is paused; a click on the card plays the
// show's remaining steps at once. Every call and notification is written to the trace as
// "ad_agent". Main thread only.

#include "platform/data/Trace.h"
#include "platform/rx/Subscription.h"
#include "platform/sdk/AdCard.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/IAdMediationAgent.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

class ScriptedAdAgent final : public IAdMediationAgent {
public:
    // `cardTemplate`: the prefab of the ad card (AdCard.h).
    ScriptedAdAgent(AdScript script, std::filesystem::path cardTemplate);
    ~ScriptedAdAgent() override;

    void SetAdaptersDebug(bool enabled) override;
    void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
    void ShouldTrackNetworkState(bool track) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return m_interstitialReady; }
    void ShowInterstitial(const std::string& placement) override;

    bool IsRewardedVideoAvailable() const override { return m_rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;

    // The code of the failure reported for a show with nothing to show.
    static constexpr int kNothingToShow = 1;

private:
    // One show being played: its steps from `next` on.
    struct Playing {
        bool rewarded = false;
        std::string placement;
        std::vector<AdScript::Step> steps;
        std::size_t next = 0;
    };

    // A load request: its answers in turn, one at a time.
    struct Loading {
        std::size_t taken = 0;
        bool pending = false;
        Rx::Subscription timer;
    };

    // Answers with the next entry of `list` after its wait: `answer` hears the failure code, or none.
    void StartLoad(Loading& loading, const std::vector<AdScript::LoadEntry>& list, const char* ready, const char* failed,
                   std::function<void(std::optional<int>)> answer);
    void Call(std::string_view call, const std::string* placement = nullptr) const;
    void Notify(std::string_view notification, Engine::Trace::Json fields = Engine::Trace::Json::object()) const;

    // Plays the next show of the kind, or reports a failure when it is not `showable`.
    void StartShow(bool rewarded, const std::string& placement, bool showable);
    void ScheduleNextStep();
    void RunStep(const AdScript::Step& step);
    // The card's click: the remaining steps at once.
    void Skip();
    void EndShow();
    void SetRewardedAvailable(bool available);

    AdScript m_script;
    AdCard m_card;
    std::size_t m_interstitialShows = 0;
    std::size_t m_rewardedShows = 0;
    bool m_interstitialReady = false;
    bool m_rewardedAvailable = false;
    Playing m_playing;
    bool m_isPlaying = false;
    Rx::Subscription m_availability;
    Loading m_interstitialLoad;
    Loading m_bannerLoad;
    Rx::Subscription m_showStep;
    std::vector<Rx::Subscription> m_bannerClicks;
};

}  // namespace Sdk
