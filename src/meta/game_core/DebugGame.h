#pragma once
// The game core's options for the debug console (development builds only): the level number,
// the ad simulator's reward case, a rewarded video, a test crash and the three level results.
// Made and injected by the game-core module's container, which registers it with the debug
// options and removes it again. A service missing from the container logs when injected and
// leaves the options that need it doing nothing. Main thread only.

#include "platform/rx/Event.h"
#include "platform/rx/Subscription.h"
#include "shell/base/DebugTools.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class DebugOptions;
}
namespace Modules::Core::Scripts {
class ZarvoAdsSimulationConfig;
}
namespace Zarvo::Core::Ads {
class IAds;
}
namespace Zarvo::Meta::Core::Model::User {
class User;
}
class ILevelResult;

namespace Zarvo::Meta::GameCore {

class DataModel;

class DebugGame {
public:
    static constexpr std::string_view Category = "Game";
    static constexpr std::string_view LevelNumberName = "LevelNumber";
    static constexpr std::string_view RewardCaseName = "RewardCase";

    DebugGame() = default;
    ~DebugGame() { Unregister(); }
    DebugGame(const DebugGame&) = delete;
    DebugGame& operator=(const DebugGame&) = delete;

    // The injection method: from now on, in every frame's Tween step, a level number that
    // differs from the last one seen is kept and announced as "LevelNumber".
    void Init();

    // Adds the options under "Game" (the properties first, then the actions) and forwards this
    // object's announcements to `options`, which must outlive the registration. Registering
    // again replaces the entries.
    void Register(Engine::DebugOptions& options);
    // Removes what Register added; nothing when not registered.
    void Unregister();

    // The user's CurrentLevelIndex + 1 (held at the top of the range); writing sets the index to
    // n - 1 without saving, n below 1 taken as 1.
    int LevelNumber() const;
    void SetLevelNumber(int levelNumber);
    // The ad simulator's AdsRewardCase as its integer.
    int RewardCase() const;
    void SetRewardCase(int rewardCase);

    // IAds.TryShowRewardedVideo with no callbacks and no placement.
    void ShowRewardedVideo();
    // Next frame: "Test crash" and the end of the process, as DebugTools does.
    void TestCrash();
    void CompleteLevel();
    void FailLevel();
    void RestartLevel();

    // A property's name whose value its owner changed.
    Rx::EventSource<const std::string&>& OnPropertyChangedEvent() { return m_onPropertyChangedEvent; }

    void SetGameData(std::shared_ptr<DataModel> gameData) { m_gameData = std::move(gameData); }
    const std::shared_ptr<DataModel>& GameData() const { return m_gameData; }
    void SetLevelResult(std::shared_ptr<ILevelResult> levelResult) { m_levelResult = std::move(levelResult); }
    const std::shared_ptr<ILevelResult>& LevelResult() const { return m_levelResult; }

    // Injected.
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    std::shared_ptr<Zarvo::Core::Ads::IAds> m_ads;
    std::shared_ptr<Modules::Core::Scripts::ZarvoAdsSimulationConfig> m_simulationConfig;

private:
    void CheckLevelNumber();

    std::shared_ptr<DataModel> m_gameData;
    std::shared_ptr<ILevelResult> m_levelResult;
    int m_lastLevelNumberValue = 0;
    Rx::Subscription m_levelNumberCheck;
    DebugTools m_tools;
    Rx::Event<const std::string&> m_onPropertyChangedEvent;

    Engine::DebugOptions* m_options = nullptr;
    std::vector<int> m_optionIds;
    Rx::Subscription m_announcer;
};

}  // namespace Zarvo::Meta::GameCore
