// Level ids to level assets: the first entry of a name, its asset by position, and the
// misses; then the shipped level order against the shipped levels.
#include "meta/game_core/LevelsConfigAddressable.h"

#include "meta/game_core/LevelsConfig.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Zarvo::Meta::GameCore::LevelsConfig;
using Zarvo::Meta::GameCore::LevelsConfigAddressable;

TEST(LevelsConfigAddressable, ALevelIdFindsItsFirstEntryAndTheAssetAtItsPosition) {
    LevelsConfigAddressable config;
    // LevelInfos names the asset at the same index in Levels. Three assets stand against four
    // names here: "Pour" sits at 0 and 2, and "Orphan" at 3, one past the last asset at 2.
    config.Levels = {{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
                     {"cccccccccccccccccccccccccccccccc"}};
    config.LevelInfos = {{"Pour", true}, {"Draw", true}, {"Pour", false}, {"Orphan", true}};

    ASSERT_NE(config.GetLevelInfo("Pour"), nullptr);
    // Addresses are compared, not contents, so the second "Pour" at index 2 or a copied entry
    // would not pass.
    EXPECT_EQ(config.GetLevelInfo("Pour"), &config.LevelInfos[0]);
    EXPECT_EQ(config.GetLevel("Pour"), &config.Levels[0]);
    EXPECT_EQ(config.GetLevel("Draw"), &config.Levels[1]);

    // Capturing starts after the lookups that succeed, so the count of three below belongs to the
    // misses alone, one error for each GetLevel or GetLevelInfo call.
    Engine::LogCapture log;
    EXPECT_EQ(config.GetLevelInfo("pour"), nullptr);  // exact names only
    EXPECT_EQ(config.GetLevel(""), nullptr);
    EXPECT_EQ(config.GetLevel("Orphan"), nullptr);  // named past the end of Levels
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Orphan\" has no asset"));
}

TEST(LevelsConfigAddressable, ContentWithUnpairedListsOrALevelListThatCannotBePlayedDoesNotLoad) {
    const struct {
        const char* json;
        // A fragment the joined load errors must contain, naming the field or count at fault, so a
        // load that fails for another cause does not pass.
        const char* problem;
    } cases[] = {
        {R"({"schema": 1, "kind": "asset", "type": "LevelsConfigAddressable", "fields": {
             "Levels": [{"m_AssetGUID": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}], "LevelInfos": []}})",
         "names 0 levels but Levels holds 1"},
        {R"({"schema": 1, "kind": "asset", "type": "LevelsConfig", "fields": {
             "Levels": [{"level_id": "A", "sublevel_ids": ["A"]}, {"level_id": "B", "sublevel_ids": []}]}})",
         "Levels[1].sublevel_ids"},
        {R"({"schema": 1, "kind": "asset", "type": "LevelsConfig", "fields": {"Levels": []}})", "\"Levels\": lists no level"},
        {R"({"schema": 1, "kind": "asset", "type": "LevelsConfig", "fields": {
             "Levels": [{"level_id": "A", "sublevel_ids": ["A", "/levels/A"]}]}})",
         "Levels[0].sublevel_ids[1]\": \"/levels/A\" is a path"},
    };
    for (const auto& c : cases) {
        const auto loaded = Engine::ContentLoader().ReadAsset(c.json, "configs/Levels.json");
        EXPECT_FALSE(loaded.ok) << c.problem;
        EXPECT_NE(loaded.Joined().find(c.problem), std::string::npos) << loaded.Joined();
    }
}

TEST(ShippedLevels, TheOrderNamesEachLevelOnceAndEveryIdResolvesToItsTemplate) {
    std::vector<std::string> problems;
    const Assets::Catalog catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
    EXPECT_TRUE(problems.empty());
    Assets::CatalogResolver resolver(SANDART_ASSETS_DIR, catalog);
    // An address must match exactly one catalog entry. None or several give null, as does a failed
    // cast below, and the two assertions after the casts stop the test there. The returned raw
    // pointer does not keep the object alive.
    auto load = [&](const std::string& address) -> Engine::Object* {
        const auto entries = catalog.FindAddress(address);
        if (entries.size() != 1) return nullptr;
        const auto& built = resolver.Load(*entries[0]);
        EXPECT_TRUE(built.errors.empty()) << address << ": " << (built.errors.empty() ? "" : built.errors[0]);
        return built.object.get();
    };
    const auto* order = dynamic_cast<const LevelsConfig*>(load("Config/LevelsConfig"));
    const auto* addressable = dynamic_cast<const LevelsConfigAddressable*>(load("Config/LevelsConfigAddressable"));
    ASSERT_NE(order, nullptr);
    ASSERT_NE(addressable, nullptr);

    // Each level template as often as the order plays it.
    std::map<std::string, int> played;
    // Every labelled level starts at 0, so a template the order leaves out stays in the map and
    // fails the count of 1 below.
    for (const Assets::CatalogEntry* level : catalog.WithLabel("levels")) played[level->guid] = 0;
    // With an empty map the per-template loop at the end would check nothing.
    ASSERT_FALSE(played.empty());
    for (const LevelsConfig::LevelConfig& level : order->Levels) {
        ASSERT_FALSE(level.SubLevels.empty()) << level.LevelId;
        for (const std::string& id : level.SubLevels) {
            // A sublevel id goes through two lookups: the id to its asset reference, then the
            // reference's GUID to the catalog entry.
            const Assets::AssetReference* reference = addressable->GetLevel(id);
            ASSERT_NE(reference, nullptr) << id;
            const Assets::CatalogEntry* entry = catalog.FindGuid(reference->m_AssetGUID);
            ASSERT_NE(entry, nullptr) << id;
            EXPECT_EQ(entry->type, Assets::AssetType::Prefab) << id;
            // A GUID without a "levels" label is added to the map here, starting from 0.
            ++played[entry->guid];
        }
    }
    for (const auto& [guid, count] : played) EXPECT_EQ(count, 1) << guid;
    // When each count is 1, the map is as large as the number of sublevel ids played. No level's
    // list is empty, so equal sizes mean one sublevel per level: three levels with four ids would
    // give 4 against 3.
    EXPECT_EQ(played.size(), order->Levels.size());
}

}  // namespace
