/*
 * Fills a reflected record from small JSON texts under two option sets, one for authored values
 * and one for stored ones, and checks that both give the same record and the same problem paths. A
 * text goes through the JSON parser into a fresh record by way of the registered type info, and
 * the record is then serialized back, so whole records compare as strings. Problems met on the way
 * are collected by a hooks object that each read is given. The type registration has to run before
 * any read, because the type lookup dereferences what it finds.
 */
#include "platform/json/ValueReader.h"

#include "platform/json/Serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Json {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using Reader = ValueReader<nlohmann::json>;

// The gap before 5 makes a number differ from a position: the case that reads "5" has to give
// Gone, though Gone is the third entry.
enum class Mood { Calm = 0, Busy = 1, Gone = 5 };

struct Row {
    int m_level = -1;
};

// Every default differs from what the table reads, so an unread field shows.
struct Sheet {
    // The true in the table has to show against this false.
    bool m_flag = false;
    int m_count = 0;
    unsigned long long m_big = 0;
    double m_ratio = 0.0;
    std::string m_name;
    Mood m_mood = Mood::Calm;
    Engine::DateTime m_at;
    Engine::Vector3 m_pos;
    // The table reads 0, 0, 0, 1, so the start value is spelled out as all ones to stay distinct
    // from it.
    Engine::Quaternion m_turn{1, 1, 1, 1};
    Engine::Color m_tint;
    Engine::Color32 m_tint32;
    std::vector<Row> m_rows;
    std::map<std::string, int> m_counts;
    // Starts engaged so that a null read shows as well: 9 must become 4 in one case and empty in
    // the other.
    std::optional<int> m_maybe = 9;
};

// Runs while the file's globals are initialized, before the tests start; the bool only gives that
// initializer something to store. Field names given here are the keys the texts below use, so
// renaming one means changing both.
const bool kRegistered = [] {
    Reflect::RegisterEnum<Mood>("ValueReaderTest.Mood", {{"Calm", 0}, {"Busy", 1}, {"Gone", 5}});
    Reflect::Register<Row>("ValueReaderTest.Row").Field("m_level", &Row::m_level);
    return Reflect::Register<Sheet>("ValueReaderTest.Sheet")
        .Field("m_flag", &Sheet::m_flag)
        .Field("m_count", &Sheet::m_count)
        .Field("m_big", &Sheet::m_big)
        .Field("m_ratio", &Sheet::m_ratio)
        .Field("m_name", &Sheet::m_name)
        .Field("m_mood", &Sheet::m_mood)
        .Field("m_at", &Sheet::m_at)
        .Field("m_pos", &Sheet::m_pos)
        .Field("m_turn", &Sheet::m_turn)
        .Field("m_tint", &Sheet::m_tint)
        .Field("m_tint32", &Sheet::m_tint32)
        .Field("m_rows", &Sheet::m_rows)
        .Field("m_counts", &Sheet::m_counts)
        .Field("m_maybe", &Sheet::m_maybe);
}();

// Leaves the two unnamed flags at their defaults; the problem-path test relies on that meaning
// that every problem is reported.
const ValueReaderOptions kAuthored{.form = ValueForm::Authored, .fields = FieldMatch::Strict};
// nullKeepsValue is on here, yet the m_maybe null case still has to change the record: for an
// optional field null is a value, the empty one.
const ValueReaderOptions kStored{
    .form = ValueForm::Stored, .fields = FieldMatch::Loose, .nullKeepsValue = true, .stopAtFirstError = true};

// Problems as "path: message"; references and pointers are not in these records.
class Told final : public Reader::Hooks {
public:
    void Report(const std::string& path, std::string_view message) override {
        // Path and message are pushed together, so equal indexes in the two lists belong to one
        // problem. The message is copied because a view need not outlive the call.
        paths.push_back(path);
        messages.push_back(std::string(message));
    }
    bool Reference(Reader& reader, const nlohmann::json&, const Reflect::ValueType&, void*) override {
        // A reference turning up in these texts ends as a failure carrying this message, which the
        // empty-message checks would show.
        return reader.Fail("no references here");
    }
    bool Pointer(Reader& reader, const nlohmann::json&, const Reflect::ValueType&, void*) override {
        return reader.Fail("no pointers here");
    }

    std::vector<std::string> paths;
    std::vector<std::string> messages;
};

const Reflect::TypeInfo& SheetType() { return *Reflect::Registry::Get().Find<Sheet>(); }

// Reads `text` into a default Sheet; the record as stored text, for comparing.
std::string ReadSheet(const ValueReaderOptions& options, const std::string& text, Told& told) {
    Sheet sheet;
    Reader reader(options, told);
    // Any result of the call is ignored; callers judge a read by what `told` collected. Malformed
    // text throws from parse before the reader sees it, so it never shows up as a reported
    // problem.
    reader.Fields(nlohmann::json::parse(text), SheetType(), &sheet);
    return Serializer().ToJson(&sheet, SheetType());
}

// Each case sets one field in both spellings. Equal results alone would also pass if neither read
// did anything, so the record is compared with an untouched one too.
TEST(ValueReader, BothFormsOfAValueReadTheSame) {
    struct Case {
        const char* field;
        const char* authored;
        const char* stored;
    };
    // 18446744073709551615 is 2^64 - 1, which a signed 64-bit integer cannot hold and a double
    // cannot hold exactly, so a detour through either would show. Vectors, quaternions and colors
    // are where the forms differ: arrays when authored, with the position giving the component,
    // and named members when stored.
    const Case cases[] = {
        {"m_flag", "true", "true"},
        {"m_count", "-3", "-3"},
        {"m_big", "18446744073709551615", "18446744073709551615"},
        {"m_ratio", "0.25", "0.25"},
        {"m_name", R"("sand")", R"("sand")"},
        {"m_mood", R"("Busy")", R"("Busy")"},
        {"m_mood", "5", "5"},
        {"m_at", R"("2026-12-23T10:15:30Z")", R"("2026-12-23T10:15:30Z")"},
        {"m_pos", "[1, 2, 3]", R"({"x": 1, "y": 2, "z": 3})"},
        {"m_turn", "[0, 0, 0, 1]", R"({"x": 0, "y": 0, "z": 0, "w": 1})"},
        {"m_tint", "[1, 0.5, 0, 0.25]", R"({"r": 1, "g": 0.5, "b": 0, "a": 0.25})"},
        {"m_tint32", "[255, 128, 0, 7]", R"({"r": 255, "g": 128, "b": 0, "a": 7})"},
        {"m_rows", R"([{"m_level": 1}, {"m_level": 2}])", R"([{"m_level": 1}, {"m_level": 2}])"},
        {"m_counts", R"({"gold": 3, "gems": 1})", R"({"gold": 3, "gems": 1})"},
        {"m_maybe", "4", "4"},
        {"m_maybe", "null", "null"},
    };
    Told none;
    // An empty object sets no field, so this is the default record as text.
    const std::string untouched = ReadSheet(kStored, "{}", none);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.authored);
        Told authoredTold;
        Told storedTold;
        // Builds a one-field object, for example {"m_count": -3}.
        const std::string authored = ReadSheet(kAuthored, std::string("{\"") + c.field + "\": " + c.authored + "}", authoredTold);
        const std::string stored = ReadSheet(kStored, std::string("{\"") + c.field + "\": " + c.stored + "}", storedTold);
        // ElementsAre with no arguments matches only an empty list, and a failure prints the
        // messages that were there.
        EXPECT_THAT(authoredTold.messages, ElementsAre());
        EXPECT_THAT(storedTold.messages, ElementsAre());
        EXPECT_EQ(authored, stored);
        EXPECT_NE(authored, untouched);
    }
}

// The walk, and so the path a problem is told at, is the same in both forms (strict fields go
// in the text's order, loose ones in the registered order); the options decide whether
// reading stops at the first problem.
TEST(ValueReader, ProblemsSitAtTheSamePathsInEitherForm) {
    // Three values have the wrong type, one directly in the record, one in a list and one in a
    // map. The first row is valid, so the index in the expected path must be 1, not 0.
    const std::string text = R"({"m_count": "x", "m_rows": [{"m_level": 1}, {"m_level": "y"}], "m_counts": {"gold": "z"}})";
    struct Case {
        const char* name;
        ValueReaderOptions options;
        std::vector<std::string> paths;
    };
    // A list index is written bare in brackets, a map key quoted in brackets, and a member follows
    // a dot.
    const std::vector<std::string> all = {"m_count", "m_rows[1].m_level", "m_counts[\"gold\"]"};
    // Flips just the stopping flag of each option set, so that the form and the stopping are
    // tested apart.
    ValueReaderOptions storedTellingAll = kStored;
    storedTellingAll.stopAtFirstError = false;
    ValueReaderOptions authoredStopping = kAuthored;
    authoredStopping.stopAtFirstError = true;
    // m_count comes first both in the text and in the registration, so a stopping read tells the
    // same single path whichever order it walks.
    const Case cases[] = {
        {"authored, every problem", kAuthored, all},
        {"stored, every problem", storedTellingAll, all},
        {"authored, first problem", authoredStopping, {"m_count"}},
        {"stored, first problem", kStored, {"m_count"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Told told;
        ReadSheet(c.options, text, told);
        EXPECT_THAT(told.paths, UnorderedElementsAreArray(c.paths));
    }
}

}  // namespace
}  // namespace Json
