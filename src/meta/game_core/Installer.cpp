/*
 * Registers the installer's type and adds the game-core bindings to those of its base class.
 */
#include "meta/game_core/Installer.h"

#include "meta/game_core/DataModel.h"
#include "meta/game_core/StateManagerProxy.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered = Reflect::Register<Installer>("Zarvo.Meta.GameCore.Installer")
                            .Base<Zarvo::Meta::Core::Modules::ScriptableModuleInstaller>();

}  // namespace

void Installer::InstallBindings(DI::Container& container) {
    ScriptableModuleInstaller::InstallBindings(container);
    BindData<DataModel>(container);
    // One shared instance matters here: an outcome raised through ILevelResult must reach
    // subscribers who resolved the proxy by another route.
    container
        .BindInterfacesAndSelfTo<StateManagerProxy, IStateComplete, ILevelResult, ILevelExit, ILevelPreLoader, IGameState>()
        .AsSingle();
}

}  // namespace Zarvo::Meta::GameCore
