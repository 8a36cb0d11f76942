/*
 * Offers debug controls for the level number, the simulated ad outcome and the level's result.
 * Register adds them to a DebugOptions panel and Unregister takes them off again. Init starts a
 * per-frame check that raises a change event when the level number moves, and the announcer passes
 * that on to the panel. Services that are missing make the controls do nothing or read 0.
 */
#include "meta/game_core/DebugGame.h"

#include "core/ads/IAds.h"
#include "core/ads/ZarvoAdsSimulationConfig.h"
#include "core/utils/SaturatingMath.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/DataModel.h"
#include "meta/game_core/ILevelResult.h"
#include "platform/data/DebugOptions.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx_frame/FrameTimers.h"

#include <algorithm>

namespace Zarvo::Meta::GameCore {
namespace {

using RewardCaseValue = Modules::Core::Scripts::ZarvoAdsSimulationConfig::AdsRewardCase;

const bool registered = Reflect::Register<DebugGame>("DebugGame")
                            .Inject("m_user", &DebugGame::m_user)
                            .Inject("m_ads", &DebugGame::m_ads)
                            .Inject("m_simulationConfig", &DebugGame::m_simulationConfig)
                            .InjectProperty("GameData", &DebugGame::SetGameData)
                            .InjectProperty("LevelResult", &DebugGame::SetLevelResult)
                            .InjectMethod("Init", &DebugGame::Init);

}  // namespace

void DebugGame::Init() {
    // Polling catches level changes made anywhere in the game, not just those made through
    // SetLevelNumber.
    m_levelNumberCheck = Rx::EveryUpdate().Subscribe([this](const long long&) { CheckLevelNumber(); });
}

void DebugGame::CheckLevelNumber() {
    const int levelNumber = LevelNumber();
    if (levelNumber == m_lastLevelNumberValue) return;
    // Stored before the event is raised, so a handler that leads back here does not raise it again
    // for the same number.
    m_lastLevelNumberValue = levelNumber;
    m_onPropertyChangedEvent.Raise(std::string(LevelNumberName));
}

void DebugGame::Register(Engine::DebugOptions& options) {
    // Registering again replaces the earlier options instead of doubling them.
    Unregister();
    m_options = &options;
    const std::string category(Category);
    m_optionIds = {
        options.AddInt(category, std::string(LevelNumberName), [this] { return LevelNumber(); },
                       [this](int n) { SetLevelNumber(n); }),
        // In the order of AdsRewardCase's values.
        options.AddChoice(category, std::string(RewardCaseName), {"None", "RewardWatched", "CloseReward", "NoInternet"},
                          [this] { return RewardCase(); }, [this](int c) { SetRewardCase(c); }),
        options.Add(category, "ShowRewardedVideo", [this] { ShowRewardedVideo(); }),
        options.Add(category, "TestCrash", [this] { TestCrash(); }),
        options.Add(category, "CompleteLevel", [this] { CompleteLevel(); }),
        options.Add(category, "FailLevel", [this] { FailLevel(); }),
        options.Add(category, "RestartLevel", [this] { RestartLevel(); }),
    };
    // Holds the panel by reference, so Unregister has to run before the panel goes away.
    m_announcer = m_onPropertyChangedEvent.Add(
        [&options, category](const std::string& name) { options.Announce(category, name); });
}

void DebugGame::Unregister() {
    // Makes repeated calls harmless, including the one from a first Register.
    if (m_options == nullptr) return;
    for (const int id : m_optionIds) m_options->Remove(id);
    m_optionIds.clear();
    m_announcer.Dispose();
    m_options = nullptr;
}

int DebugGame::LevelNumber() const {
    // Shown from 1 while the stored index counts from 0: index 4 reads as level 5. The addition
    // saturates, so the largest int stays as it is, and 0 means there is no user.
    return m_user ? Zarvo::Core::Utils::SaturatingAdd(m_user->Data().CurrentLevelIndex.Value(), 1) : 0;
}

void DebugGame::SetLevelNumber(int levelNumber) {
    // The level order has no level before the first: an index below 0 stalls the game core.
    if (m_user) m_user->Data().CurrentLevelIndex.SetValue(std::max(1, levelNumber) - 1);
}

int DebugGame::RewardCase() const {
    // Without a config this selects the first choice, "None".
    return m_simulationConfig ? static_cast<int>(m_simulationConfig->RewardCase()) : 0;
}

void DebugGame::SetRewardCase(int rewardCase) {
    // The cast does not check the range; it relies on the choice list having the enum's order.
    if (m_simulationConfig) m_simulationConfig->SetRewardCase(static_cast<RewardCaseValue>(rewardCase));
}

void DebugGame::ShowRewardedVideo() {
    // Passes empty arguments, so this control gets no word of how the video ended.
    if (m_ads) m_ads->TryShowRewardedVideo({}, {}, {}, {}, "");
}

void DebugGame::TestCrash() { m_tools.TestCrash(); }

void DebugGame::CompleteLevel() {
    // Goes through ILevelResult, the interface whose complete, fail and restart events
    // BaseGameState subscribes to while a state is current.
    if (m_levelResult) m_levelResult->OnLevelComplete();
}

void DebugGame::FailLevel() {
    if (m_levelResult) m_levelResult->OnLevelFail();
}

void DebugGame::RestartLevel() {
    if (m_levelResult) m_levelResult->OnLevelRestart();
}

}  // namespace Zarvo::Meta::GameCore
