/*
 * Connects the base manager and the mediation agent in both directions. OnInitialize subscribes
 * the handlers, starts the three ad units and asks for the first interstitial. After that, show
 * and load calls go straight to the agent, and its notifications drive the base class, which may
 * call these same hooks again, for example to load after a close. The agent must be injected
 * before Initialize and stay set.
 */
#include "core/ads/IronSourceAdManager.h"

#include "core/ads/IronSourceAdConfig.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/IAdMediationAgent.h"

#include <string>

namespace {

const bool registered = Reflect::Register<IronSourceAdManager>("IronSourceAdManager")
                            .Base<AbstractAdManager>()
                            .Inject("m_agent", &IronSourceAdManager::m_agent);

}  // namespace

void IronSourceAdManager::OnInitialize() {
    Sdk::IAdMediationAgent& agent = *m_agent;
    // Subscribed before the first load, so no answer can come unheard.
    const auto code = [](int value) { return std::to_string(value); };
    // The lambdas capture this, so the subscriptions are kept in the manager they call into.
    m_subscriptions.push_back(
        agent.OnRewardedVideoAvailabilityChanged().Add([this](bool available) { RewardedVideoAvailabilityChangedEvent(available); }));
    m_subscriptions.push_back(agent.OnRewardedVideoAdOpened().Add([this] { RewardedVideoAdOpenedEvent(); }));
    m_subscriptions.push_back(agent.OnRewardedVideoAdClosed().Add([this] { RewardedVideoAdClosedEvent(); }));
    m_subscriptions.push_back(agent.OnRewardedVideoAdRewarded().Add([this](const std::string&) { RewardedVideoAdRewardedEvent(); }));
    // The agent reports an error as a number and the handlers take text, so 12 arrives as "12".
    m_subscriptions.push_back(
        agent.OnRewardedVideoAdShowFailed().Add([this, code](int error) { RewardedVideoAdShowFailedEvent(code(error)); }));
    m_subscriptions.push_back(agent.OnRewardedVideoAdClicked().Add([this](const std::string&) { RewardedVideoAdClickedEvent(); }));
    m_subscriptions.push_back(agent.OnInterstitialAdClicked().Add([this] { InterstitialAdClickedEvent(); }));
    m_subscriptions.push_back(agent.OnInterstitialAdReady().Add([this] { InterstitialAdReadyEvent(); }));
    // The error number is dropped, because the handler just schedules a reload; a failed show
    // passes its number on to the analytics.
    m_subscriptions.push_back(agent.OnInterstitialAdLoadFailed().Add([this](int) { InterstitialAdLoadFailedEvent(); }));
    m_subscriptions.push_back(
        agent.OnInterstitialAdShowFailed().Add([this, code](int error) { InterstitialAdShowFailedEvent(code(error)); }));
    m_subscriptions.push_back(agent.OnInterstitialAdClosed().Add([this] { InterstitialAdClosedEvent(); }));
    m_subscriptions.push_back(agent.OnBannerAdLoaded().Add([this] { BannerAdLoadedEvent(); }));
    m_subscriptions.push_back(
        agent.OnBannerAdLoadFailed().Add([this, code](int error) { BannerAdLoadFailedEvent(code(error)); }));
    m_subscriptions.push_back(agent.OnBannerAdClicked().Add([this] { BannerAdClickedEvent(); }));

    // The abstract config has no application key, so the concrete type is needed here. A null
    // config or one of another type gives an empty key.
    const auto* config = dynamic_cast<const IronSourceAdConfig*>(m_adsConfig.get());
    const std::string key = config != nullptr ? config->AdKey() : std::string();
    agent.SetAdaptersDebug(true);
    // Each unit gets its own Init call with the same key.
    for (Sdk::AdUnit unit : {Sdk::AdUnit::RewardedVideo, Sdk::AdUnit::Interstitial, Sdk::AdUnit::Banner}) {
        agent.Init(key, {unit});
    }
    agent.ShouldTrackNetworkState(true);
    // The banner is not loaded here but waits for DisplayBanner, and rewarded videos announce
    // themselves through the availability notification.
    LoadInterstitial();
}

void IronSourceAdManager::HideBanner() {
    m_agent->HideBanner();
}

void IronSourceAdManager::ShowRewardedVideo() {
    m_agent->ShowRewardedVideo(m_placement);
}

// The base class calls this after its own checks; calling it directly would skip the cooldown and
// the "no_ads" switch.
void IronSourceAdManager::ShowInterstitial() {
    m_agent->ShowInterstitial(m_placement);
}

void IronSourceAdManager::ShowBanner() {
    m_agent->DisplayBanner();
}

void IronSourceAdManager::LoadInterstitial() {
    m_agent->LoadInterstitial();
}

void IronSourceAdManager::LoadBanner() {
    m_agent->LoadBanner();
}

// Asked of the agent on every call and not cached, so the answer cannot lag behind a missed
// notification.
bool IronSourceAdManager::IsRewardedVideoReady() const { return m_agent->IsRewardedVideoAvailable(); }

bool IronSourceAdManager::IsInterstitialReady() const { return m_agent->IsInterstitialReady(); }
