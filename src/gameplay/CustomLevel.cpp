/*
 * Registers the class by name with LevelInfo as its base type.
 */
#include "gameplay/CustomLevel.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<CustomLevel>("CustomLevel").Base<LevelInfo>();

}  // namespace
