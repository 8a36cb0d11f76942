#pragma once
// Applying remote values to a config and reading them back, over the remote members of the
// config's run-time class: its registered fields that carry a remote kind (RemoteField.h). A
// config whose class is not registered with the type registry has no remote members. Main thread.

#include "core/remote_configs/RemoteConfig.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Zarvo::Core::RemoteConfigs::Extensions {

// Remote key -> JSON text of the member's current value, in member order.
using RemappedData = std::vector<std::pair<std::string, std::string>>;

class RemoteConfigExtensions {
public:
    static SetJsonResult SetJson(RemoteConfig& config, const std::string& fieldName, const std::string& value);
    // False, with `failure` naming the key, when two members share a key.
    static bool GetRemappedData(const RemoteConfig& config, RemappedData& data, std::string& failure);
    // What puts every remote member of `config` back to the value it holds now.
    static std::function<void()> Keep(RemoteConfig& config);
};

}  // namespace Zarvo::Core::RemoteConfigs::Extensions
