/*
 * Registers the level configuration base and the level root component by name; both classes are
 * defined wholly in their headers.
 */
#include "meta/game_core/LevelInfo.h"

#include "meta/game_core/LevelConfig.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<LevelConfig>("LevelConfig").Base<Engine::ScriptableObject>() &&
                        Reflect::Register<LevelInfo>("LevelInfo");

}  // namespace
