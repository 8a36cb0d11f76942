/*
 * Formats the show args as one bracketed line, joined from four pieces whose trailing spaces
 * separate the fields. EventReplay, IsWin and Model3d are left out, so the text does not tell a
 * win from a loss.
 */
#include "meta/result_screen/ResultScreenShowArgs.h"

#include <fmt/format.h>

namespace Zarvo::Meta::ResultScreen {

std::string ResultScreenShowArgs::ToString() const {
    return fmt::format("[ResultScreenModule.ShowArgs MinAccuracy={} MaxAccuracy={} ", MinAccuracy, MaxAccuracy) +
           fmt::format("CurrentAccuracy={} AllStarsCount={} StarsCount={} ", CurrentAccuracy, AllStarsCount, StarsCount) +
           fmt::format("SoftMoneyProfit={} CompletedLevelIndex={} ", SoftMoneyProfit, CompletedLevelIndex) +
           fmt::format("LeaderboardPosition={} TargetParameterValue={}]", LeaderboardPosition, TargetParameterValue);
}

}  // namespace Zarvo::Meta::ResultScreen
