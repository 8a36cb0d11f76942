// The debug console's registry of categorised actions and properties, and its change
// announcements.
#include "platform/data/DebugOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::DebugOptions;

std::vector<std::string> Names(const DebugOptions& options) {
    std::vector<std::string> out;
    // Keeps the order in which the registry lists its actions, so comparisons with this list check
    // the order too.
    for (const auto& a : options.Actions()) out.push_back(a.category + "/" + a.name);
    return out;
}

TEST(DebugOptions, ActionsAreFoundByCategoryAndNameAndReplacedNotDoubled) {
    DebugOptions options;
    std::vector<std::string> calls;
    const int crash = options.Add("Tools", "Test crash", [&] { calls.push_back("first crash"); });
    options.Add("Levels", "Next", [&] { calls.push_back("next"); });
    // The same category and name as the first action, so this takes over its place in the list,
    // ahead of "Levels/Next", but gets an id of its own.
    const int again = options.Add("Tools", "Test crash", [&] { calls.push_back("crash"); });
    options.Add("Tools", "Clear prefs", [&] { calls.push_back("clear"); });

    EXPECT_EQ(Names(options), (std::vector<std::string>{"Tools/Test crash", "Levels/Next", "Tools/Clear prefs"}));
    EXPECT_EQ(options.Categories(), (std::vector<std::string>{"Tools", "Levels"}));
    EXPECT_TRUE(options.Invoke("Tools", "Test crash"));
    // The name exists, but under another category; both have to match.
    EXPECT_FALSE(options.Invoke("Levels", "Test crash"));
    // One entry shows two things: the replaced callback didn't run, and the failed call ran
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"crash"}));

    EXPECT_FALSE(options.Remove(crash));  // replaced: its id is gone
    EXPECT_TRUE(options.Remove(again));
    EXPECT_FALSE(options.Invoke("Tools", "Test crash"));
    EXPECT_EQ(Names(options), (std::vector<std::string>{"Levels/Next", "Tools/Clear prefs"}));
}

TEST(DebugOptions, AnActionMayRemoveItselfWhileItRuns) {
    DebugOptions options;
    int id = 0;
    int runs = 0;
    // `Add` returns the id only after the callback has been built, so the callback captures the
    // variable by reference and reads it when it runs.
    id = options.Add("Tools", "Once", [&] {
        // The running action leaves the registry here and another enters it. The callable has to
        // stay alive until it returns, since `++runs` below still reads its captures.
        options.Remove(id);
        options.Add("Tools", "Later", [] {});
        ++runs;
    });
    EXPECT_TRUE(options.Invoke("Tools", "Once"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Names(options), (std::vector<std::string>{"Tools/Later"}));
}

TEST(DebugOptions, PropertiesAreReadAndWrittenAndAChoiceTakesOnlyItsIndices) {
    DebugOptions options;
    int level = 3;
    int reward = 0;
    options.Add("Tools", "Crash", [] {});
    options.AddInt("Game", "Level", [&] { return level; }, [&](int v) { level = v; });
    options.AddChoice("Game", "Reward", {"None", "Watched", "Closed"}, [&] { return reward; }, [&](int v) { reward = v; });
    // The new getter multiplies by ten, so the 30 read below can only come from the replacement:
    // `level` is still 3.
    const int replaced = options.AddInt("Game", "Level", [&] { return level * 10; }, [&](int v) { level = v; });

    ASSERT_EQ(options.Properties().size(), 2u);
    EXPECT_EQ(options.Properties()[0].id, replaced);
    EXPECT_EQ(options.Get("Game", "Level"), 30);
    EXPECT_EQ(options.Get("Tools", "Crash"), std::nullopt);  // an action is no property
    EXPECT_TRUE(options.Set("Game", "Level", -4));         // a plain int takes any value
    EXPECT_EQ(level, -4);

    struct Case {
        int value;
        bool taken;
    } cases[] = {{2, true}, {0, true}, {3, false}, {-1, false}};
    for (const auto& c : cases) {
        // Starts from 1, a value no case sets, so a refused write shows as an untouched 1. Three
        // labels allow 0 to 2; 3 is the first index past the end.
        reward = 1;
        EXPECT_EQ(options.Set("Game", "Reward", c.value), c.taken) << c.value;
        EXPECT_EQ(reward, c.taken ? c.value : 1) << c.value;
    }
    EXPECT_FALSE(options.Set("Game", "Missing", 1));

    // Categories keep the order they first appeared in, while they hold entries.
    EXPECT_EQ(options.Categories(), (std::vector<std::string>{"Tools", "Game"}));
    // "Reward" remains after this, so "Game" stays among the categories. "Tools" goes further
    // down, when its only action is removed.
    EXPECT_TRUE(options.Remove(replaced));
    EXPECT_FALSE(options.Remove(replaced));
    // `Remove` takes ids of actions and of properties alike.
    EXPECT_TRUE(options.Remove(options.Actions().front().id));
    EXPECT_EQ(options.Categories(), (std::vector<std::string>{"Game"}));
}

TEST(DebugOptions, AnnouncementsReachEverySubscriberUntilItsSubscriptionEnds) {
    DebugOptions options;
    std::vector<std::string> heard;
    // The names arrive as views, so they are copied into strings before being kept past the call.
    Rx::Subscription first = options.SubscribeChanged(
        [&](std::string_view category, std::string_view name) { heard.push_back("1:" + std::string(category) + "/" + std::string(name)); });
    Rx::Subscription second = options.SubscribeChanged(
        [&](std::string_view, std::string_view name) { heard.push_back("2:" + std::string(name)); });

    // Nothing is registered under these names: an announcement reaches the subscribers without a
    // matching entry, in the order in which they subscribed.
    options.Announce("Game", "LevelNumber");
    first.Dispose();
    options.Announce("Game", "RewardCase");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:Game/LevelNumber", "2:LevelNumber", "2:RewardCase"}));
}

}  // namespace
