#pragma once
// A key that differs between the two phone platforms (an ad unit, an app key). Registered, so
// configuration assets can carry one.

#include <string>
#include <utility>

struct CrossPlatformKey {
    CrossPlatformKey() = default;  // both empty, as an asset leaves them unset
    CrossPlatformKey(std::string android, std::string ios) : m_androidKey(std::move(android)), m_iosKey(std::move(ios)) {}

    // The Android key on Android, the iOS key on every other platform.
    const std::string& GetKey() const;

    std::string m_androidKey;
    std::string m_iosKey;
};
