/*
 * Registers the component during static initialization, with the UI manager as an injected member
 * and the animator as a plain field.
 */
#include "meta/game_core/panels/DebugManager.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered = Reflect::Register<DebugManager>("DebugManager")
                            .Inject("m_uiManager", &DebugManager::m_uiManager)
                            .Field("m_gameManager", &DebugManager::m_gameManager);

}  // namespace
}  // namespace Zarvo::Meta::GameCore
