#pragma once
// The names of the game-core animator's parameters: the triggers that move the state machine
// and the integers that count what is left of the current level.

#include <string_view>

class GameState {
public:
    class StateParameters {
    public:
        constexpr std::string_view Restarts() const { return "restarts"; }    // restarts left in the level
        constexpr std::string_view SubLevels() const { return "sublevels"; }  // sub-levels left in the level
    };

    static constexpr std::string_view OnNext = "OnNext";
    static constexpr std::string_view ToMenu = "OnMenu";
    static constexpr std::string_view OnLevelFail = "OnLevelFail";
    static constexpr std::string_view OnLevelRestart = "OnLevelRestart";
    static constexpr std::string_view OnLevelComplete = "OnLevelComplete";
    static constexpr StateParameters Parameters{};
};
