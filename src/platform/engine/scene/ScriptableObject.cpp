#include "platform/engine/scene/ScriptableObject.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {
namespace {
// Registered so subclasses can name it as their base; it has no fields of its own.
const bool registered = Reflect::Register<ScriptableObject>("ScriptableObject");
}  // namespace
}  // namespace Engine
