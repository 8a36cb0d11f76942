#include "gameplay/standins/LevelSceneModule.h"

#include "gameplay/standins/GameStateStandIn.h"
#include "gameplay/standins/User.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered =
    Reflect::Register<LevelSceneModule>("LevelSceneModule").Base<Zarvo::Meta::Core::Modules::Module>() &&
    Reflect::Register<LevelSceneInstaller>("LevelSceneInstaller")
        .Base<Zarvo::Meta::Core::Modules::ScriptableModuleInstaller>();

}  // namespace

void LevelSceneInstaller::InstallBindings(DI::Container& container) {
    ScriptableModuleInstaller::InstallBindings(container);
    auto user = std::make_shared<User>();
    user->Load();
    container.Bind<User>().FromInstance(user);
    container.BindInterfacesAndSelfTo<GameStateStandIn, IGameState, ILevelResult>().FromInstance(
        std::make_shared<GameStateStandIn>(user));
}
