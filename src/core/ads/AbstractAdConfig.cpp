/*
 * Describes the config's fields to the reflection registry and defines its destructor.
 */
#include "core/ads/AbstractAdConfig.h"

#include "core/remote_configs/RemoteField.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

namespace Attributes = Zarvo::Core::RemoteConfigs::Attributes;

// Registration happens as this constant is initialized. Just the interstitial timeout carries a
// remote field attribute.
const bool registered =
    Reflect::Register<AbstractAdConfig>("AbstractAdConfig")
        .Base<Engine::ScriptableObject>()
        .Base<Zarvo::Core::RemoteConfigs::RemoteConfig>()
        .Field("m_interstitialTimeout", &AbstractAdConfig::m_interstitialTimeout,
               Attributes::RemoteFloatField("interstitial_timeout"))
        .Field("m_interstitialReloadTimeoutSec", &AbstractAdConfig::m_interstitialReloadTimeoutSec)
        .Field("m_interstitialReloadMaxAttempts", &AbstractAdConfig::m_interstitialReloadMaxAttempts)
        .Field("m_vungleKey", &AbstractAdConfig::m_vungleKey);

}  // namespace

// A pure virtual destructor still needs a body, because derived destructors call it; without this
// one a derived config would not link.
AbstractAdConfig::~AbstractAdConfig() = default;
