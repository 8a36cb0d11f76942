/*
 * Registers LevelConfig, LevelInfo and CustomLevel for reflection, LevelInfo ahead of CustomLevel,
 * which names it as its base; the chain stops at the first failure.
 */
#include "gameplay/LevelInfo.h"

#include "gameplay/CustomLevel.h"
#include "gameplay/LevelConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<LevelConfig>("LevelConfig").Base<Engine::ScriptableObject>() &&
                        Reflect::Register<LevelInfo>("LevelInfo") &&
                        Reflect::Register<CustomLevel>("CustomLevel").Base<LevelInfo>();

}  // namespace
