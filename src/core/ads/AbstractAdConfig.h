#pragma once
// The timings of the ad manager, authored in a configuration asset; the cooldown can be
// replaced remotely ("interstitial_timeout"). Abstract: an ad network's config derives from it.

#include "core/remote_configs/RemoteConfig.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "storage/CrossPlatformKey.h"

class AbstractAdConfig : public Engine::ScriptableObject, public Zarvo::Core::RemoteConfigs::RemoteConfig {
public:
    ~AbstractAdConfig() override = 0;

    // Seconds interstitials stay blocked after an interstitial or a rewarded video closes.
    float InterstitialTimeout() const { return m_interstitialTimeout; }
    // Seconds before an interstitial that failed to load is loaded again.
    int InterstitialReloadTimeoutSec() const { return m_interstitialReloadTimeoutSec; }
    // Reloads allowed after consecutive load failures.
    int m_intersitialReloadMaxAttempts() const { return m_interstitialReloadMaxAttempts; }

    float m_interstitialTimeout = 30.0f;
    int m_interstitialReloadTimeoutSec = 5;
    int m_interstitialReloadMaxAttempts = 100;
    CrossPlatformKey m_vungleKey;  // a further ad network's key; nothing reads it here
};
