/*
 * Picks one of the two stored keys by the platform's name, returning a reference into the object.
 */
#include "storage/CrossPlatformKey.h"

#include "platform/engine/scene/Application.h"

const std::string& CrossPlatformKey::GetKey() const {
    return Engine::Application::Platform() == "Android" ? m_androidKey : m_iosKey;
}
