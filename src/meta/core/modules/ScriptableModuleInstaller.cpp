/*
 * Registers the installer asset type with its scriptable object base during static initialization,
 * so it can be found by name.
 */
#include "meta/core/modules/ScriptableModuleInstaller.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Modules {
namespace {

const bool registered =
    Reflect::Register<ScriptableModuleInstaller>("ScriptableModuleInstaller").Base<Engine::ScriptableObject>();

}  // namespace
}  // namespace Zarvo::Meta::Core::Modules
