/*
 * Registers the config on top of the base ad config, which adds the timings, and lets code replace
 * the keys of both platforms in one call.
 */
#include "core/ads/IronSourceAdConfig.h"

#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace {

const bool registered =
    Reflect::Register<IronSourceAdConfig>("IronSourceAdConfig").Base<AbstractAdConfig>().Field("m_key", &IronSourceAdConfig::m_key);

}  // namespace

void IronSourceAdConfig::SetKey(std::string androidKey, std::string iOSKey) {
    m_key = CrossPlatformKey(std::move(androidKey), std::move(iOSKey));
}
