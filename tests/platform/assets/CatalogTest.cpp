// Reading the catalogue: every problem is reported with the catalogue's name and the entry,
// bad entries are left out, and the rest can be found by GUID, address and label.
#include "platform/assets/Catalog.h"

#include "TempAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Assets::Catalog;
using AssetsTest::Guid;
using AssetsTest::TempAssets;

// The catalogue below has one good entry at index 0, and each later entry breaks a single rule.
// The indexes in the expected messages count from 0 in file order, so moving or inserting an entry
// shifts them.
TEST(Catalog, ReportsEveryProblemNamingTheFileAndTheEntry) {
    TempAssets assets;
    assets.Write("prefabs/Enemy.json", "{}");
    assets.Write("text/a.txt", "a");
    const std::string g1 = Guid(1);
    assets.Write("catalog.json", R"({ "schema": 1, "assets": [
        { "guid": ")" + g1 + R"(", "address": "Enemy", "labels": ["enemies"], "type": "prefab", "path": "prefabs/Enemy.json" },
        { "guid": "XYZ", "address": "Short", "type": "prefab", "path": "prefabs/Enemy.json" },
        { "guid": "0123456789ABCDEF0123456789ABCDEF", "address": "Upper", "type": "prefab", "path": "prefabs/Enemy.json" },
        { "guid": ")" + g1 + R"(", "address": "Again", "type": "prefab", "path": "prefabs/Enemy.json" },
        { "guid": ")" + Guid(4) + R"(", "address": "Beep", "type": "sound", "path": "text/a.txt" },
        { "guid": ")" + Guid(5) + R"(", "address": "Missing", "type": "prefab", "path": "prefabs/Missing.json" },
        { "guid": ")" + Guid(6) + R"(", "address": "Story", "labels": "enemies", "type": "text", "path": "text/a.txt" },
        { "guid": ")" + Guid(7) + R"(", "type": "text", "path": "text/a.txt" },
        { "guid": ")" + Guid(8) + R"(", "address": "Outside", "type": "text", "path": "../outside.txt" },
        { "guid": ")" + Guid(9) + R"(", "address": "Typo", "adress": "Typo", "type": "text", "path": "text/a.txt" }
    ] })");

    // Read reports through this list and still returns a catalogue, so one call gives both the
    // messages and the surviving entries.
    std::vector<std::string> errors;
    const Catalog catalog = Catalog::Read(assets.Root(), errors);
    EXPECT_EQ(catalog.FileName(), assets.Root().filename().string() + "/catalog.json");

    // Row i holds fragments that must all occur in errors[i], so the order of the reports is
    // tested too. Entries 1 and 2 are expected by index alone, as their GUIDs are the faulty part.
    const std::vector<std::vector<std::string>> expected = {
        {"entry 1: bad GUID \"XYZ\"", "32 lower-case hex digits"},
        {"entry 2: bad GUID"},
        {"entry 3 (guid " + g1 + "): duplicate GUID", "entry 0"},
        {"entry 4 (guid " + Guid(4) + "): unknown type \"sound\"", "prefab, scene, asset"},
        {"entry 5 (guid " + Guid(5) + "): file", "prefabs/Missing.json does not exist"},
        {"entry 6 (guid " + Guid(6) + "): \"labels\""},
        {"entry 7 (guid " + Guid(7) + "): \"address\""},
        {"entry 8 (guid " + Guid(8) + "): \"path\""},
        {"entry 9 (guid " + Guid(9) + "): unknown key \"adress\""},
    };
    // This must stop the test on a mismatch, because the loop indexes errors up to expected.size()
    // and a shorter list would be read past its end.
    ASSERT_EQ(errors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Searching backwards from position 0 can match at the very start or not at all, so this
        // is a starts-with test.
        EXPECT_EQ(errors[i].rfind(catalog.FileName() + ": ", 0), 0u) << errors[i];
        for (const auto& fragment : expected[i]) EXPECT_NE(errors[i].find(fragment), std::string::npos) << errors[i];
    }

    // Kept: the good entry, the one whose file is missing (loading it names the file), the one
    // with bad labels (without them) and the one with a stray key.
    std::vector<std::string> kept;
    for (const auto& e : catalog.Entries()) kept.push_back(e.address);
    // Nine problems but six dropped entries: 1, 2, 3, 4, 7 and 8 go, while 0, 5, 6 and 9 stay in
    // file order.
    EXPECT_EQ(kept, (std::vector<std::string>{"Enemy", "Missing", "Story", "Typo"}));
    ASSERT_NE(catalog.FindGuid(g1), nullptr);
    EXPECT_EQ(catalog.FindGuid(g1)->type, Assets::AssetType::Prefab);
    // Guid(4) is well formed, but its entry was dropped for the type "sound", so the lookup gives
    // null.
    EXPECT_EQ(catalog.FindGuid(Guid(4)), nullptr);
    EXPECT_EQ(catalog.FindAddress("Story").size(), 1u);
    // Story has "enemies" as a bare string instead of an array. A count of 1 shows that the string
    // was not taken as a label, and it guards front() below.
    ASSERT_EQ(catalog.WithLabel("enemies").size(), 1u);
    EXPECT_EQ(catalog.WithLabel("enemies").front()->address, "Enemy");
}

TEST(Catalog, AnUnreadableCatalogueIsOneProblemAndNoEntries) {
    struct Case {
        const char* what;
        const char* text;  // null: no catalogue file
        const char* fragment;
    };
    // In the malformed case a bracket closes the list while the object inside it is still open.
    const Case cases[] = {
        {"no file", nullptr, "catalog.json: no such file"},
        {"malformed", "{ \"schema\": 1, \"assets\": [ { ] }", "malformed JSON at line 1"},
        {"newer schema", "{ \"schema\": 2, \"assets\": [] }", "schema 1"},
        {"no list", "{ \"schema\": 1, \"assets\": {} }", "\"assets\" must be an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets assets;
        if (c.text != nullptr) assets.Write("catalog.json", c.text);
        std::vector<std::string> errors;
        const Catalog catalog = Catalog::Read(assets.Root(), errors);
        // A failed ASSERT leaves the whole test, so later cases would not run; it is needed
        // because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
        EXPECT_TRUE(catalog.Entries().empty());
    }
}

}  // namespace
