// A remote-config document whose text is the input, applied to the level order's config as
// the boot applies a fetched one: checked as a level order to play, and put back when refused.
#include "core/remote_configs/RemoteConfigDelivery.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/LevelsConfig.h"
#include "meta/game_core/LevelsConfigAddressable.h"
#include "platform/data/Debug.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    auto levels = std::make_shared<Zarvo::Meta::GameCore::LevelsConfig>();
    Zarvo::Meta::GameCore::LevelsConfigAddressable assets;
    assets.LevelInfos = {{"Level1", true}, {"Level2", true}};
    assets.Levels = {{"e414c2d13d2095f726e40f71a651e10c"}, {"1388ddb61784d1f9f45366b14d6be76f"}};
    Zarvo::Meta::GameCore::GameCoreConfig game;
    game.m_levelsConfig = levels.get();
    game.m_levelsConfigAddressable = &assets;
    auto delivery = Zarvo::Core::RemoteConfigs::RemoteConfigDelivery::Create(
        {levels}, {}, {}, [&game](const Zarvo::Core::RemoteConfigs::RemoteConfig&) { return game.LevelOrderProblem(0, nullptr); });
    delivery->Apply(std::string_view(reinterpret_cast<const char*>(data), size), "fetched");
    return 0;
}
