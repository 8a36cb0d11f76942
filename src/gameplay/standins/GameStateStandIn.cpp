/*
 * Writes a trace record and then raises the matching event in each method, so the trace shows a
 * cause ahead of what its listeners do. OnLevelComplete goes further: it also moves the user's
 * level index on and ends by calling OnLevelEnd.
 */
#include "gameplay/standins/GameStateStandIn.h"

#include "core/utils/SaturatingMath.h"
#include "meta/core/model/user/User.h"
#include "platform/engine/data/Trace.h"

#include <algorithm>

namespace {

void TraceEvent(std::string_view event) { Engine::Trace::Write("game_state", {{"event", event}}); }

}  // namespace

void GameStateStandIn::OnGameStateEnter(BaseGameState& state) {
    TraceEvent("game_state_enter");
    m_gameStateEnter.Raise(state);
}

void GameStateStandIn::OnGameStateExit(BaseGameState& state) {
    TraceEvent("game_state_exit");
    m_gameStateExit.Raise(state);
}

void GameStateStandIn::OnLevelStart() {
    TraceEvent("level_start");
    m_levelStart.Raise();
}

void GameStateStandIn::OnLevelEnd(bool isWin) {
    Engine::Trace::Write("game_state", {{"event", "level_end"}, {"isWin", isWin}});
    m_levelEnd.Raise(isWin);
}

void GameStateStandIn::OnSubLevelStart() {
    TraceEvent("sub_level_start");
    m_subLevelStart.Raise();
}

void GameStateStandIn::OnSubLevelEnd() {
    TraceEvent("sub_level_end");
    m_subLevelEnd.Raise();
}

void GameStateStandIn::OnLevelComplete() {
    TraceEvent("level_complete");
    m_levelComplete.Raise();
    if (m_user) {
        Rx::ReactiveProperty<int>& index = m_user->Data().CurrentLevelIndex;
        // A negative index counts as 0, so -3 becomes 1 while 4 becomes 5. The saturating add
        // keeps the largest int where it is instead of overflowing.
        index.SetValue(Zarvo::Core::Utils::SaturatingAdd(std::max(0, index.Value()), 1));
        m_user->Save();
    }
    // Comes last because LevelDriver replaces the level on this event and picks the next one from
    // the index, which must have advanced by then.
    OnLevelEnd(true);
}

void GameStateStandIn::OnLevelRestart() {
    TraceEvent("level_restart");
    m_levelRestart.Raise();
}

void GameStateStandIn::OnLevelFail() {
    TraceEvent("level_fail");
    m_levelFail.Raise();
}
