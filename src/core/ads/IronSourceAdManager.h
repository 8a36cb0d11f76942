#pragma once
// The ad manager over the ad-mediation package's agent: the operations go to the agent, the
// agent's notifications to the manager's handlers. Bound by IronSourceInstaller when an agent
// is; main thread only.

#include "core/ads/AbstractAdManager.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <vector>

namespace Sdk {
class IAdMediationAgent;
}

class IronSourceAdManager final : public AbstractAdManager {
public:
    using AbstractAdManager::ShowInterstitial;

    void HideBanner() override;

    std::shared_ptr<Sdk::IAdMediationAgent> m_agent;  // injected

protected:
    void ShowRewardedVideo() override;
    void ShowInterstitial() override;
    void ShowBanner() override;
    void LoadInterstitial() override;
    void LoadBanner() override;
    bool IsRewardedVideoReady() const override;
    bool IsInterstitialReady() const override;
    void OnInitialize() override;

private:
    std::vector<Rx::Subscription> m_subscriptions;
};
