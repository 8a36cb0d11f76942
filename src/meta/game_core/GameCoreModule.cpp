#include "meta/game_core/GameCoreModule.h"

#include "core/analytics/IAnalytics.h"
#include "meta/core/model/user/User.h"
#include "platform/data/DebugOptions.h"
#include "platform/di/Container.h"
#if SANDART_DEV_TOOLS
#include "meta/game_core/DebugGame.h"
#endif
#include "platform/data/Debug.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {
namespace {

// Where the game kept the level index before the user's record held it.
constexpr const char* kOldLevelIndexKey = "CurrentLevelIndex";

// The listener interface is registered so the module binds under it.
const bool registered = Reflect::Register<IGameStateListener>("Zarvo.Meta.GameCore.IGameStateListener") &&
                        Reflect::Register<GameCoreModule>("Zarvo.Meta.GameCore.GameCoreModule")
                            .Base<Zarvo::Meta::Core::Modules::Module>()
                            .Base<IGameStateListener>()
                            .Inject("m_loadingState", &GameCoreModule::m_loadingState)
                            .Inject("m_analytics", &GameCoreModule::m_analytics)
                            .Inject("m_user", &GameCoreModule::m_user)
                            .InjectMethod("CarryOverLevelIndex", &GameCoreModule::CarryOverLevelIndex);

}  // namespace

void GameCoreModule::OnInit() {
    Module::OnInit();
#if SANDART_DEV_TOOLS
    if (DI::Container* container = Container()) {
        m_debugOptions = container->TryResolve<Engine::DebugOptions>();
        if (m_debugOptions) {
            m_debugGame = container->Construct<DebugGame>();
            m_debugGame->Register(*m_debugOptions);
        }
    }
#endif
    if (!m_analytics) return;
    // The filler outlives the module in a run that tears the scene down first.
    m_analytics->ParametersFiller().push_back([self = Engine::Handle<GameCoreModule>(this)](auto parameters) {
        const GameCoreModule* module = self.Get();
        return module != nullptr ? module->DefaultParameters(std::move(parameters)) : parameters;
    });
}

std::optional<Zarvo::Core::Analytics::Parameters> GameCoreModule::DefaultParameters(
    std::optional<Zarvo::Core::Analytics::Parameters> parameters) const {
    if (!parameters) parameters.emplace();
    if (m_user) {
        parameters->Set("level_number", m_user->Data().CurrentLevelNumber);
        parameters->Set("coins", m_user->CoinsCount());
    }
    return parameters;
}

bool GameCoreModule::NeedWaitLoadingScreen() { return m_loadingState && !m_loadingState->IsComplete(); }

void GameCoreModule::OnStateEnter(BaseGameState& baseGameState) {
    m_currentState = &baseGameState;
    m_stateEnterSubscribers.CallEvent(baseGameState);
}

void GameCoreModule::OnStateExit(BaseGameState& baseGameState) {
    if (m_currentState == &baseGameState) m_currentState = nullptr;
    m_stateExitSubscribers.CallEvent(baseGameState);
}

void GameCoreModule::CarryOverLevelIndex() {
    if (!m_user) return;
    if (auto& index = m_user->Data().CurrentLevelIndex; index.Value() < 0) {
        // Only an edited store holds one; the level order has no negative level.
        Engine::Debug::LogWarning("The stored level index {} is negative; playing from the first level", index.Value());
        index.SetValue(0);
    }
    if (!Engine::PlayerPrefs::HasKey(kOldLevelIndexKey)) return;
    m_user->Data().CurrentLevelIndex.SetValue(Engine::PlayerPrefs::GetInt(kOldLevelIndexKey, 0));
    // Deleted only once the user holds it, so a kill in between carries it over again.
    m_user->Save();
    Engine::PlayerPrefs::DeleteKey(kOldLevelIndexKey);
}

}  // namespace Zarvo::Meta::GameCore
