#pragma once
// Where the game fetches its remote values from, loaded by the name "RemoteConfigSettings"
// from the built-in resources. The address is a setting, empty by default: nothing is fetched.

#include "platform/engine/scene/ScriptableObject.h"

#include <string>

namespace Zarvo::Core::RemoteConfigs {

class RemoteConfigSettings : public Engine::ScriptableObject {
public:
    static constexpr const char* kResourceName = "RemoteConfigSettings";

    // The address from the built-in resources; empty when the asset is absent or names none.
    static std::string Address();

    std::string m_address;
};

}  // namespace Zarvo::Core::RemoteConfigs
