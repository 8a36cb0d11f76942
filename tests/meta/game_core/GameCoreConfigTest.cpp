// The game core's settings: a remote config, and injecting them injects the level order too.
#include "meta/game_core/GameCoreConfig.h"

#include "core/remote_configs/RemoteConfig.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Zarvo::Meta::GameCore::GameCoreConfig;

// A levels config that counts its own injections is set into a game core config, and injecting the
// outer object must reach the inner one exactly once. The type lookup before it checks that the
// outer config is registered as a remote config.
class CountedLevels : public Zarvo::Meta::GameCore::LevelsConfig {
public:
    void Construct() { ++m_injected; }
    int m_injected = 0;
};
// Registered during static initialisation, before the tests run, so that injection can find
// Construct as this type's inject method.
const bool registered = Reflect::Register<CountedLevels>("GameCoreConfigTest.CountedLevels")
                            .Base<Zarvo::Meta::GameCore::LevelsConfig>()
                            .InjectMethod("Construct", &CountedLevels::Construct);

TEST(GameCoreConfig, IsARemoteConfigAndInjectingItInjectsTheLevelOrder) {
    const Reflect::Registry& registry = Reflect::Registry::Get();
    EXPECT_TRUE(registry.Find<GameCoreConfig>()->IsA(*registry.Find<Zarvo::Core::RemoteConfigs::RemoteConfig>()))
        << "so the remote values are applied to it with the other configs";

    CountedLevels levels;
    GameCoreConfig config;
    config.m_levelsConfig = &levels;
    DI::Container container;
    // The container is bound to itself through a shared pointer that owns nothing, because it
    // lives on the stack and must not be deleted through the binding.
    container.Bind<DI::Container>().FromInstance(std::shared_ptr<DI::Container>(std::shared_ptr<void>(), &container));
    container.Start();
    container.Inject(config);
    EXPECT_EQ(levels.m_injected, 1);
    EXPECT_EQ(config.LevelsConfig(), &levels);
    EXPECT_EQ(config.LevelsConfigAddressable(), nullptr);
}

}  // namespace
