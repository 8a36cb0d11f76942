/*
 * Hands both calls to the extension functions, which find an object's remote members through the
 * type registry by its run-time class, so a derived config needs no override, only its registered
 * fields.
 */
#include "core/remote_configs/RemoteConfig.h"

#include "core/remote_configs/RemoteConfigExtensions.h"
#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::RemoteConfigs {
namespace {

const bool registered = Reflect::Register<RemoteConfig>("RemoteConfig");

}  // namespace

SetJsonResult RemoteConfig::SetJsonToConfig(const std::string& fieldName, const std::string& value) {
    return Extensions::RemoteConfigExtensions::SetJson(*this, fieldName, value);
}

std::string RemoteConfig::GetConfigJson() const {
    Extensions::RemappedData data;
    std::string failure;
    if (!Extensions::RemoteConfigExtensions::GetRemappedData(*this, data, failure)) {
        Engine::Debug::LogError("Cannot list the remote fields of {}: {}", Reflect::CppName(typeid(*this)), failure);
        // Entries gathered before the duplicate key was met are dropped here, so a partial listing
        // is never returned.
        return {};
    }
    std::string listing;
    for (const auto& [key, json] : data) listing += key + " - " + json + " \n";
    return listing;
}

}  // namespace Zarvo::Core::RemoteConfigs
