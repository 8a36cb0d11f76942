/*
 * Registers the view base and the injection of its module; this is a named function, because the
 * header must befriend it to expose the private m_baseModule.
 */
#include "meta/core/modules/ModuleViewBase.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Modules {

bool RegisterModuleViewBase() {
    return Reflect::Register<ModuleViewBase>("ModuleViewBase")
        .Base<Modules::BaseModule>()
        .Inject("BaseModule", &ModuleViewBase::m_baseModule);
}

namespace {
const bool registered = RegisterModuleViewBase();
}  // namespace

}  // namespace Zarvo::Meta::Core::Modules
