// A level template that could never end, or would end as it starts, is refused when it loads:
// each broken rule is told with the file, object, component and field.
#include "gameplay/Player.h"
#include "platform/engine/content/ContentLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing::ElementsAreArray;
using testing::HasSubstr;

// A pour chapter, then a draw chapter with its picture (id 2) and stick (id 3).
json GoodLevel() {
    // Picture's id 2 sits on its DrawTexture component while id 3 sits on the Stick object itself,
    // so the two refs resolve to different kinds of target. The "good" case proves this text loads
    // without errors, so an error in another case comes from that case's edit.
    return json::parse(R"({"schema": 1, "kind": "prefab", "root": {
        "name": "Level",
        "components": [{"type": "Player", "fields": {"m_stickSpeed": 0.4, "m_listChapters": [
            {"m_state": "CS_POUR", "m_percent": 100, "m_speed": 40},
            {"m_state": "CS_DRAW", "m_texture": {"ref": 2}, "m_stick": {"ref": 3}}]}}],
        "children": [
            {"name": "Picture", "components": [{"type": "DrawTexture", "id": 2}]},
            {"name": "Stick", "id": 3}]}})");
}

// Returns a reference into the caller's document, so assigning through it edits the level in
// place. It relies on Player being the root's first component.
json& PlayerFields(json& level) { return level["root"]["components"][0]["fields"]; }
json& Chapter(json& level, int index) { return PlayerFields(level)["m_listChapters"][index]; }

std::vector<std::string> Load(const json& level) {
    return Engine::ContentLoader().ReadPrefab(level.dump(), "levels/Bad.json").errors;
}

struct RuleCase {
    const char* name;
    void (*breakIt)(json& level);
    // Empty means the edited level must still load without an error.
    std::vector<std::string> fields;  // the fields told, in order
};

class LevelRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, AreToldWithTheFileObjectComponentAndField) {
    json level = GoodLevel();
    GetParam().breakIt(level);
    const std::vector<std::string> errors = Load(level);
    std::vector<std::string> expected;
    for (const std::string& field : GetParam().fields) {
        expected.push_back("levels/Bad.json: object \"Level\", component Player, field \"" + field + "\"");
    }
    std::vector<std::string> heads;
    // Keeps the text up to and including the quote that closes the field name, dropping the
    // explanation. The quotes around Level are followed by a comma, so the first quote, colon and
    // space come after the field. A message without that mark gives npos + 1 = 0, hence an empty
    // head that matches nothing.
    for (const std::string& error : errors) heads.push_back(error.substr(0, error.find("\": ") + 1));
    EXPECT_THAT(heads, ElementsAreArray(expected)) << testing::PrintToString(errors);
}

// The cases pin limits as well as faults: a target of 100 passes and 100.5 does not. Turning the
// pour chapter into a draw chapter breaks two rules at once, and the texture must be told before
// the stick.
const RuleCase kRuleCases[] = {
    {"good", [](json&) {}, {}},
    {"pour_speed_zero", [](json& l) { Chapter(l, 0)["m_speed"] = 0; }, {"m_listChapters[0].m_speed"}},
    {"pour_speed_negative", [](json& l) { Chapter(l, 0)["m_speed"] = -5; }, {"m_listChapters[0].m_speed"}},
    {"pour_target_above_100", [](json& l) { Chapter(l, 0)["m_percent"] = 100.5; }, {"m_listChapters[0].m_percent"}},
    {"pour_target_of_100_is_fine", [](json& l) { Chapter(l, 0)["m_percent"] = 100; }, {}},
    {"draw_without_picture", [](json& l) { Chapter(l, 1).erase("m_texture"); }, {"m_listChapters[1].m_texture"}},
    {"draw_without_stick", [](json& l) { Chapter(l, 1).erase("m_stick"); }, {"m_listChapters[1].m_stick"}},
    {"pour_marked_as_draw",
     [](json& l) { Chapter(l, 0)["m_state"] = "CS_DRAW"; },
     {"m_listChapters[0].m_texture", "m_listChapters[0].m_stick"}},
    {"still_stick", [](json& l) { PlayerFields(l)["m_stickSpeed"] = 0; }, {"m_stickSpeed"}},
    {"still_stick_without_draw_chapters",
     [](json& l) {
         PlayerFields(l)["m_stickSpeed"] = 0;
         // Removes the draw chapter by its position, leaving the pour chapter alone. A stick speed
         // of 0 is then accepted, since the rule applies when some chapter draws.
         PlayerFields(l)["m_listChapters"].erase(1);
     },
     {}},
    {"no_chapters", [](json& l) { PlayerFields(l)["m_listChapters"] = json::array(); }, {"m_listChapters"}},
    {"no_fields_at_all", [](json& l) { l["root"]["components"][0].erase("fields"); }, {"m_listChapters"}},
};

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LevelRules, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& c) { return std::string(c.param.name); });

TEST(LevelRules, SayWhatIsWrongAndRefuseTheWholeFile) {
    json level = GoodLevel();
    Chapter(level, 0)["m_speed"] = 0;
    const Engine::Loaded<Engine::Prefab> loaded = Engine::ContentLoader().ReadPrefab(level.dump(), "levels/Bad.json");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.value, nullptr);
    // Fatal on a mismatch, because the next line reads the first error.
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_THAT(loaded.errors[0], HasSubstr("a pour chapter needs a speed above 0 (percent per second), not 0"));
}

}  // namespace
