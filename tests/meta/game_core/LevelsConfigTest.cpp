// The level order: the list, then its repetition (built in, by queue, by a seeded draw), the
// remote list, and the repeat config's injection.
#include "meta/game_core/LevelsConfig.h"

#include "core/remote_configs/RemoteConfig.h"
#include "meta/game_core/RepeatQueueLevelsConfig.h"
#include "meta/game_core/RepeatRandomLevelsConfig.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/base/ConfigsInstaller.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Zarvo::Meta::GameCore::LevelsConfig;
using Zarvo::Meta::GameCore::RepeatQueueLevelsConfig;
using Zarvo::Meta::GameCore::RepeatRandomLevelsConfig;
using LevelConfig = LevelsConfig::LevelConfig;

// A queue repeat that counts its injections.
class InjectedRepeat : public RepeatQueueLevelsConfig {
public:
    // Called through the registration below when the container injects the object; the count tells
    // a missing injection from a repeated one.
    void Construct() { ++m_injected; }
    int m_injected = 0;
};
// The variable exists for its initializer, which registers the type during static initialization,
// before a test runs. Injection finds Construct by this entry, not by the C++ declaration.
const bool registered =
    Reflect::Register<InjectedRepeat>("LevelsConfigTest.InjectedRepeat").Base<RepeatQueueLevelsConfig>().InjectMethod(
        "Construct", &InjectedRepeat::Construct);

// Levels named by `ids`; those in `repeatable` repeat.
std::vector<LevelConfig> Levels(const std::vector<std::string>& ids, const std::set<std::size_t>& repeatable) {
    std::vector<LevelConfig> levels;
    // `repeatable` holds indices, not ids. With ids {"L0", "L1"} and {1}, the second entry becomes
    // {"L1", true, {"L1_a"}}.
    for (std::size_t i = 0; i < ids.size(); ++i) levels.push_back({ids[i], repeatable.contains(i), {ids[i] + "_a"}});
    return levels;
}

// The list's index of the level picked for `level`, -1 for none.
int Picked(const LevelsConfig& config, int level) {
    const LevelConfig* picked = config.GetLevelConfig(level);
    // The subtraction is defined only for a pointer into config.Levels, so a picked level must be
    // an element of that list and not a copy.
    return picked != nullptr ? static_cast<int>(picked - config.Levels.data()) : -1;
}

TEST(LevelsConfig, TheListThenItsRepeatableLevelsInTurn) {
    LevelsConfig config;
    config.Levels = Levels({"L0", "L1", "L2", "L3", "L4"}, {1, 3});
    // Indices 0 to 4 are the list itself. After it, the index less 5, modulo the two repeatable
    // levels, picks between 1 and 3: index 5 gives 0 and so level 1, index 6 gives 1 and so level
    // 3, index 7 starts over.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 1, 3, 1, 3};
    for (int level = 0; level < static_cast<int>(expected.size()); ++level) {
        EXPECT_EQ(Picked(config, level), expected[static_cast<std::size_t>(level)]) << "level " << level;
    }

    const LevelConfig* tried = nullptr;
    EXPECT_TRUE(config.TryGetLevelConfig(tried, 6));
    EXPECT_EQ(tried, &config.Levels[3]);
}

TEST(LevelsConfig, ANegativeIndexOrNothingToRepeatIsAnErrorWithoutALevel) {
    LevelsConfig config;
    config.Levels = Levels({"L0", "L1"}, {});
    Engine::LogCapture log;
    EXPECT_EQ(Picked(config, 1), 1);
    // Index 2 is the first past a two-level list in which nothing repeats. It and the negative
    // index log one error each; index 1 is still in the list and logs none.
    EXPECT_EQ(Picked(config, 2), -1);
    EXPECT_EQ(Picked(config, -1), -1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "none of its levels repeats"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "negative"));

    // The same answers from the Try form, silently.
    log.Clear();
    // Starts out non-null, so the null after the failed call shows that the Try form clears its
    // output.
    const LevelConfig* tried = &config.Levels[0];
    EXPECT_FALSE(config.TryGetLevelConfig(tried, 2));
    EXPECT_EQ(tried, nullptr);
    EXPECT_FALSE(config.TryGetLevelConfig(tried, -3));
    EXPECT_TRUE(config.TryGetLevelConfig(tried, 0));
    EXPECT_EQ(tried, &config.Levels[0]);
    EXPECT_TRUE(log.Lines().empty());

    // A repeat config does not change the answer when no level is repeatable: the draw has nothing
    // to choose from.
    RepeatRandomLevelsConfig random;
    config.m_repeatLevelsConfig = &random;
    EXPECT_EQ(Picked(config, 2), -1);
}

TEST(LevelsConfig, TheQueueResolvesARepeatedIdToItsFirstOccurrence) {
    RepeatQueueLevelsConfig queue;
    LevelsConfig config;
    // "A" is listed twice; only its second listing repeats.
    config.Levels = Levels({"A", "B", "A", "C"}, {1, 2});
    // The repeatable entries are 1 and 2, and the list has four levels, so index 5 gives (5 - 4) %
    // 2 = 1, the second of them.
    EXPECT_EQ(Picked(config, 5), 2);  // built in: the second listing itself
    config.m_repeatLevelsConfig = &queue;
    EXPECT_EQ(Picked(config, 4), 1);
    // The same turn as above, but the queue goes by id: the entry at 2 is named "A", and "A" is
    // first found at 0. Index 7 gives (7 - 4) % 2 = 1 and ends there too.
    EXPECT_EQ(Picked(config, 5), 0);
    EXPECT_EQ(Picked(config, 7), 0);
    EXPECT_EQ(Picked(config, 2), 2);  // the list itself is not the queue's
}

TEST(LevelsConfig, TheRandomRepeatIsTheSameForAnIndexAndLeavesTheGlobalGeneratorAlone) {
    Engine::Runtime runtime;
    RepeatRandomLevelsConfig random;
    LevelsConfig config;
    config.Levels = Levels({"L0", "L1", "L2", "L3", "L4"}, {0, 2, 3});
    config.m_repeatLevelsConfig = &random;

    // Records the first two values after seed 99. Below, the same seed is set again and the picks
    // are made between the two draws, so a pick that drew from or reseeded the global generator
    // would change the second value.
    Engine::Random::InitState(99);
    const float before = Engine::Random::Value();
    const float after = Engine::Random::Value();

    Engine::Random::InitState(99);
    EXPECT_EQ(Engine::Random::Value(), before);
    const int first = Picked(config, 12);
    EXPECT_EQ(Picked(config, 12), first);
    EXPECT_EQ(Engine::Random::Value(), after);

    // Forty indices past the five-level list. Comparing sets demands that each repeatable level
    // turns up at least once and that levels 1 and 4 never do.
    std::set<int> picks;
    for (int level = 5; level < 45; ++level) picks.insert(Picked(config, level));
    EXPECT_EQ(picks, (std::set<int>{0, 2, 3}));
}

TEST(LevelsConfig, TheRemoteListReplacesTheLevelsOnlyWhenItReads) {
    LevelsConfig config;
    config.Levels = Levels({"L0"}, {0});
    // The whole list counts as one member set, however many levels it holds.
    EXPECT_EQ(config.SetJsonToConfig("levels_config_list",
                                      R"([{"level_id": "B", "repeat_level": false, "sublevel_ids": ["B1", "B2"]},
                                          {"level_id": "C", "sublevel_ids": ["C1"]}])")
                  .membersSet,
              1);
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_EQ(config.Levels[0].LevelId, "B");
    EXPECT_FALSE(config.Levels[0].RepeatLevel);
    EXPECT_EQ(config.Levels[0].SubLevels, (std::vector<std::string>{"B1", "B2"}));
    EXPECT_TRUE(config.Levels[1].RepeatLevel);  // absent: the default

    // Empty, blank, cut off, an id of the wrong type, and an object in place of the array: each
    // sets nothing, is not reported as failed, and leaves the earlier list in place.
    for (const std::string text : {"", "  \n", "[{\"level_id\": ", "[{\"level_id\": 5}]", "{\"level_id\": \"D\"}"}) {
        const auto result = config.SetJsonToConfig("levels_config_list", text);
        EXPECT_EQ(result.membersSet, 0) << text;
        EXPECT_FALSE(result.Failed()) << text;
    }
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_EQ(config.Levels[1].LevelId, "C");

    const std::string listing = config.GetConfigJson();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(listing.rfind("levels_config_list - [", 0), 0u) << listing;
    EXPECT_NE(listing.find(R"("sublevel_ids":["B1","B2"])"), std::string::npos) << listing;

    Engine::LogCapture log;
    config.ToJson();
    ASSERT_EQ(log.Lines().size(), 1u);
    // ToJson logs its text with a space after the colon, while the listing above is compact.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "\"repeat_level\": false"));
}

TEST(LevelsConfig, BoundAsAConfigItIsARemoteConfigAndHasItsRepeatConfigInjected) {
    InjectedRepeat repeat;
    LevelsConfig config;
    // The repeat config is not bound itself; the container can reach it only through this field.
    config.m_repeatLevelsConfig = &repeat;
    // As a context binds its container: to itself, not owned.
    DI::Container container;
    // The aliasing constructor with an empty owner gives a pointer that never deletes. An owning
    // one would destroy a container that lives on the stack.
    container.Bind<DI::Container>().FromInstance(std::shared_ptr<DI::Container>(std::shared_ptr<void>(), &container));
    Installers::ConfigsInstaller::InstallBindings(container, {Engine::Handle<Engine::ScriptableObject>(&config)});
    container.Start();

    const auto remote = container.ResolveAll<Zarvo::Core::RemoteConfigs::RemoteConfig>();
    ASSERT_EQ(remote.size(), 1u);
    // The container must hand out the bound object itself, seen through its RemoteConfig base, and
    // not a copy.
    EXPECT_EQ(remote[0].get(), static_cast<Zarvo::Core::RemoteConfigs::RemoteConfig*>(&config));
    EXPECT_EQ(repeat.m_injected, 1);
}

}  // namespace
