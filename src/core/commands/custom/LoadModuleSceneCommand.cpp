/*
 * Supplies the module binding step to the load that LoadSceneCommand runs; without a binding the
 * scene loads with no extra bindings.
 */
#include "core/commands/custom/LoadModuleSceneCommand.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Commands::custom {
namespace {

const bool registered = Reflect::Register<LoadModuleSceneCommand>("LoadModuleSceneCommand")
                            .Base<LoadSceneCommand>()
                            .Inject("m_moduleSceneBinding", &LoadModuleSceneCommand::m_moduleSceneBinding);

}  // namespace

std::function<void(DI::Container&)> LoadModuleSceneCommand::ExtraBindingsFunc() const {
    if (!m_moduleSceneBinding) return {};  // the container has logged the missing binding
    // The function captures its own shared pointer, not this, so it does not depend on the
    // command's lifetime.
    return [binding = m_moduleSceneBinding](DI::Container& container) { binding->BindScene(container); };
}

}  // namespace Zarvo::Core::Commands::custom
