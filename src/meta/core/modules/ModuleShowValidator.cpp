/*
 * Registers the validator base with reflection as a ScriptableObject, the type that
 * LoadingModuleConfig's m_validator handle refers to.
 */
#include "meta/core/modules/ModuleShowValidator.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Modules {
namespace {

const bool registered = Reflect::Register<ModuleShowValidator>("ModuleShowValidator")
                            .Base<Engine::ScriptableObject>();

}  // namespace
}  // namespace Zarvo::Meta::Core::Modules
