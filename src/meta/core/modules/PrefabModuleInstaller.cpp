#include "meta/core/modules/PrefabModuleInstaller.h"

#include "meta/core/modules/ModuleSceneBinding.h"
#include "platform/di/Context.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Modules {
namespace {

const bool registered = Reflect::Register<PrefabModuleInstaller>("PrefabModuleInstaller");

}  // namespace

void PrefabModuleInstaller::InstallBindings(DI::Container& container) {
    // The copy's root, which its object context owns; this installer may sit below it.
    auto* context = dynamic_cast<DI::GameObjectContext*>(DI::Context::Of(GetGameObject()));
    // Without an object context around it, the installer's own object serves as the root. Starting
    // at the root matters when the installer sits on a child, since parts elsewhere in the copy
    // are not below it.
    Engine::GameObject& root = context != nullptr ? context->GetGameObject() : GetGameObject();
    ModuleSceneBinding::Install(container, {&root});
}

}  // namespace Zarvo::Meta::Core::Modules
