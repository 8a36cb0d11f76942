/*
 * Registers the pair of keys for use in content and picks one by the running platform.
 */
#include "storage/CrossPlatformKey.h"

#include "platform/engine/scene/Application.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<CrossPlatformKey>("CrossPlatformKey")
                            .Field("m_androidKey", &CrossPlatformKey::m_androidKey)
                            .Field("m_iosKey", &CrossPlatformKey::m_iosKey);

}  // namespace

const std::string& CrossPlatformKey::GetKey() const {
    // Returns a reference into this object, so it must not outlive it.
    return Engine::Application::Platform() == "Android" ? m_androidKey : m_iosKey;
}
