/*
 * Registers the settings class and its address field during static initialisation; Address asks
 * Resources for the asset on each call and turns a null result into an empty string.
 */
#include "core/remote_configs/RemoteConfigSettings.h"

#include "platform/engine/content/Resources.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::RemoteConfigs {
namespace {

const bool registered = Reflect::Register<RemoteConfigSettings>("RemoteConfigSettings")
                            .Base<Engine::ScriptableObject>()
                            .Field("m_address", &RemoteConfigSettings::m_address);

}  // namespace

std::string RemoteConfigSettings::Address() {
    const auto* settings = Engine::Resources::Load<RemoteConfigSettings>(kResourceName);
    return settings != nullptr ? settings->m_address : std::string();
}

}  // namespace Zarvo::Core::RemoteConfigs
