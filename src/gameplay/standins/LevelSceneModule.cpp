/*
 * Moves a level index kept in the player preferences into the user's data, and binds the game
 * state that the level scene raises its events through.
 */
#include "gameplay/standins/LevelSceneModule.h"

#include "gameplay/PrefsKeys.h"
#include "gameplay/standins/GameStateStandIn.h"
#include "meta/core/model/user/User.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered =
    Reflect::Register<LevelSceneModule>("LevelSceneModule")
        .Base<Zarvo::Meta::Core::Modules::Module>()
        .Inject("m_user", &LevelSceneModule::m_user, {}, true)
        .InjectMethod("CarryOverLevelIndex", &LevelSceneModule::CarryOverLevelIndex) &&
    Reflect::Register<LevelSceneInstaller>("LevelSceneInstaller")
        .Base<Zarvo::Meta::Core::Modules::ScriptableModuleInstaller>();

}  // namespace

void LevelSceneModule::CarryOverLevelIndex() {
    // The key itself marks the work as open: once it is deleted, later runs return here and leave
    // the user's own index alone.
    if (!m_user || !Engine::PlayerPrefs::HasKey(PrefsKeys::CurrentLevelIndex)) return;
    m_user->Data().CurrentLevelIndex.SetValue(Engine::PlayerPrefs::GetInt(PrefsKeys::CurrentLevelIndex, 0));
    // Deleted only once the user holds it, so a kill in between carries it over again.
    m_user->Save();
    Engine::PlayerPrefs::DeleteKey(PrefsKeys::CurrentLevelIndex);
}

void LevelSceneInstaller::InstallBindings(DI::Container& container) {
    ScriptableModuleInstaller::InstallBindings(container);
    // One instance stands behind both interfaces, so a level completed through ILevelResult
    // reaches the listeners that subscribed to the level end through IGameState.
    container.BindInterfacesAndSelfTo<GameStateStandIn, IGameState, ILevelResult>().AsSingle();
}
