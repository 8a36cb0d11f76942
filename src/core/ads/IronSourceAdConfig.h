#pragma once
// The ad-mediation package's configuration: its application key per platform, with the
// manager's timings.

#include "core/ads/AbstractAdConfig.h"

#include <string>

class IronSourceAdConfig final : public AbstractAdConfig {
public:
    const std::string& AdKey() const { return m_key.GetKey(); }
    void SetKey(std::string androidKey, std::string iOSKey);

    CrossPlatformKey m_key;
};
