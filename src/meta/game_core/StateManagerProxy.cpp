/*
 * Carries out each raising operation in two steps, a trace entry and then the event's subscribers.
 * Subscribers run inside the call, so whatever they raise in turn is traced after the event that
 * caused it. Nothing is remembered between calls: starts are not paired with ends, and repeats are
 * passed on.
 */
#include "meta/game_core/StateManagerProxy.h"

#include "meta/game_core/BaseGameState.h"
#include "platform/data/Trace.h"

namespace {

// Writes an entry with the event name alone; operations that trace a further field call Write
// themselves.
void TraceEvent(std::string_view event) { Engine::Trace::Write("game_state", {{"event", event}}); }

}  // namespace

void StateManagerProxy::OnGameStateEnter(BaseGameState& state) {
    Engine::Trace::Write("game_state", {{"event", "game_state_enter"}, {"state", state.StateName()}});
    m_onGameStateEnterEvent.Raise(state);
}

void StateManagerProxy::OnGameStateExit(BaseGameState& state) {
    Engine::Trace::Write("game_state", {{"event", "game_state_exit"}, {"state", state.StateName()}});
    m_onGameStateExitEvent.Raise(state);
}

void StateManagerProxy::OnLevelStart() {
    TraceEvent("level_start");
    m_onLevelStartEvent.Raise();
}

void StateManagerProxy::OnLevelEnd(bool isWin) {
    Engine::Trace::Write("game_state", {{"event", "level_end"}, {"isWin", isWin}});
    m_onLevelEndEvent.Raise(isWin);
}

void StateManagerProxy::OnSubLevelStart() {
    TraceEvent("sub_level_start");
    m_onSubLevelStartEvent.Raise();
}

void StateManagerProxy::OnSubLevelEnd() {
    TraceEvent("sub_level_end");
    m_onSubLevelEndEvent.Raise();
}

// The asset goes to the subscribers only; the trace does not tell which one it was.
void StateManagerProxy::OnExtendedLoadLevelComplete(Engine::Object* asset) {
    TraceEvent("extended_load_level_complete");
    m_onExtendedLoadLevelCompleteEvent.Raise(asset);
}

void StateManagerProxy::OnPreLoadLevelComplete() {
    TraceEvent("pre_load_level_complete");
    m_onPreLoadLevelCompleteEvent.Raise();
}

void StateManagerProxy::OnStateComplete() {
    TraceEvent("state_complete");
    m_onStateCompleteEvent.Raise();
}

void StateManagerProxy::OnReturnToMenu() {
    TraceEvent("return_to_menu");
    m_onReturnToMenuEvent.Raise();
}

// Raises its own event alone. It does not imply OnLevelEnd, nor do the restart and the fail below.
void StateManagerProxy::OnLevelComplete() {
    TraceEvent("level_complete");
    m_onLevelCompleteEvent.Raise();
}

void StateManagerProxy::OnLevelRestart() {
    TraceEvent("level_restart");
    m_onLevelRestartEvent.Raise();
}

void StateManagerProxy::OnLevelFail() {
    TraceEvent("level_fail");
    m_onLevelFailEvent.Raise();
}
