/*
 * Turns the animator's enter, update and exit calls into the game's own state hooks. OnStateEnter
 * checks the injected services, subscribes to the requests and opens the state; OnStateExit undoes
 * this, and m_isOnState keeps updates and exits away from a state that was never opened. The
 * remaining methods are helpers for concrete states, which read the level order through
 * m_gameConfig.
 */
#include "meta/game_core/BaseGameState.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<BaseGameState>("BaseGameState")
                            .Base<Engine::StateMachineBehaviour>()
                            .Inject("m_gameState", &BaseGameState::m_gameState)
                            .Inject("m_levelExit", &BaseGameState::m_levelExit)
                            .Inject("m_levelResult", &BaseGameState::m_levelResult)
                            .Inject("m_stateComplete", &BaseGameState::m_stateComplete)
                            .Inject("m_gameConfig", &BaseGameState::m_gameConfig)
                            .Inject("m_gameManagerData", &BaseGameState::m_gameManagerData)
                            .InjectProperty("GameStateListener", &BaseGameState::SetGameStateListener);

}  // namespace

void BaseGameState::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo, int) {
    // The config and the data model are not required here; LevelConfigAt copes with a missing
    // config itself.
    if (!m_gameState || !m_levelExit || !m_levelResult || !m_stateComplete || !m_gameStateListener) {
        // typeid of the object gives the concrete state class, so the log names that and not the
        // base.
        const Reflect::TypeInfo* type = Reflect::Registry::Get().Find(typeid(*this));
        Engine::Debug::LogError("The game state {} on \"{}\" was entered before the container injected it, so it stays idle",
                                type ? type->name : "?", stateInfo.name);
        return;
    }
    // Once per behaviour object. An entry refused above does not use it up, so a later entry still
    // initialises.
    if (!m_isInit) {
        m_isInit = true;
        OnInit(animator);
    }
    m_requests.push_back(m_stateComplete->OnStateCompleteEvent().Add([this] { OnStateComplete(); }));
    m_requests.push_back(m_levelResult->OnLevelCompleteEvent().Add([this] { OnLevelComplete(); }));
    m_requests.push_back(m_levelResult->OnLevelRestartEvent().Add([this] { OnLevelRestart(); }));
    m_requests.push_back(m_levelExit->OnReturnToMenuEvent().Add([this] { OnReturnToMenu(); }));
    m_requests.push_back(m_levelResult->OnLevelFailEvent().Add([this] { OnLevelFail(); }));
    // Set before the listener is told, so the listener can already read StateName().
    m_stateName = stateInfo.name;
    m_gameStateListener->OnStateEnter(*this);
    m_isOnState = true;
    OnEnter();
}

void BaseGameState::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    if (m_isOnState) OnUpdate();
}

void BaseGameState::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    if (!m_isOnState) return;  // an idle state was never entered
    m_gameStateListener->OnStateExit(*this);
    // The listener above still saw IsOnState() true; OnExit below sees it false and has no
    // subscriptions left, so a request made there does not reach this state.
    m_isOnState = false;
    while (!m_requests.empty()) {
        m_requests.back().Dispose();
        m_requests.pop_back();
    }
    OnExit();
}

// An override has to call this or set m_animator itself, otherwise SetTrigger silently does
// nothing.
void BaseGameState::OnInit(Engine::Animator& animator) { m_animator = &animator; }

// Needs no null check, as OnStateEnter got past its service check before calling it.
void BaseGameState::OnEnter() { m_gameState->OnGameStateEnter(*this); }

void BaseGameState::OnExit() { m_gameState->OnGameStateExit(*this); }

void BaseGameState::SetTrigger(std::string_view trigger) {
    if (Engine::Animator* animator = m_animator.Get()) animator->SetTrigger(trigger);
}

const Zarvo::Meta::GameCore::LevelsConfig::LevelConfig* BaseGameState::LevelConfigAt(int levelIndex) const {
    const Zarvo::Meta::GameCore::LevelsConfig* levels = m_gameConfig ? m_gameConfig->LevelsConfig() : nullptr;
    if (levels == nullptr) {
        Engine::Debug::LogError("The game state on \"{}\" has no level order (GameCoreConfig.m_levelsConfig)", m_stateName);
        return nullptr;
    }
    return levels->GetLevelConfig(levelIndex);
}

// The pointer refers into the config's own list, so it is good only while that config and its list
// stay unchanged.
const std::string* BaseGameState::FirstSubLevelAt(int levelIndex) const {
    const Zarvo::Meta::GameCore::LevelsConfig::LevelConfig* level = LevelConfigAt(levelIndex);
    if (level == nullptr) return nullptr;
    if (level->SubLevels.empty()) {
        Engine::Debug::LogError("The game state on \"{}\": the level \"{}\" lists no sub-level", m_stateName,
                                level->LevelId);
        return nullptr;
    }
    return &level->SubLevels.front();
}
