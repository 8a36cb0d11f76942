// The debug console's registry of categorised actions.
#include "platform/engine/data/DebugOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::DebugOptions;

// Flattens the registry to "category/name" strings in the order Actions() yields them, so the
// comparisons below check the order of the list as well as its contents.
std::vector<std::string> Names(const DebugOptions& options) {
    std::vector<std::string> out;
    for (const auto& a : options.Actions()) out.push_back(a.category + "/" + a.name);
    return out;
}

TEST(DebugOptions, ActionsAreFoundByCategoryAndNameAndReplacedNotDoubled) {
    DebugOptions options;
    std::vector<std::string> calls;
    const int crash = options.Add("Tools", "Test crash", [&] { calls.push_back("first crash"); });
    options.Add("Levels", "Next", [&] { calls.push_back("next"); });
    // Same category and name as the first Add: the callback and the id are new, but the action
    // keeps its place at the head of the list, ahead of "Levels/Next".
    const int again = options.Add("Tools", "Test crash", [&] { calls.push_back("crash"); });
    options.Add("Tools", "Clear prefs", [&] { calls.push_back("clear"); });

    EXPECT_EQ(Names(options), (std::vector<std::string>{"Tools/Test crash", "Levels/Next", "Tools/Clear prefs"}));
    EXPECT_EQ(options.Categories(), (std::vector<std::string>{"Tools", "Levels"}));
    EXPECT_TRUE(options.Invoke("Tools", "Test crash"));
    EXPECT_FALSE(options.Invoke("Levels", "Test crash"));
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
    // The lambda takes id by reference because Add returns it only after the lambda has been
    // built; by the time Invoke runs, id holds the real value.
    id = options.Add("Tools", "Once", [&] {
        options.Remove(id);
        // Removing and adding change the list while its callback is still running, so Invoke has
        // to cope with both; the increment after them shows that the captures are still usable.
        options.Add("Tools", "Later", [] {});
        ++runs;
    });
    EXPECT_TRUE(options.Invoke("Tools", "Once"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Names(options), (std::vector<std::string>{"Tools/Later"}));
}

}  // namespace
