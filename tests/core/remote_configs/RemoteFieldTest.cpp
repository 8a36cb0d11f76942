// How each kind of remote field reads its text: what parses, to what, and what does not.
#include "core/remote_configs/RemoteField.h"
#include "core/remote_configs/RemoteConfigDelivery.h"
#include "core/remote_configs/RemoteTestConfigs.h"

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Zarvo::Core::RemoteConfigs::Attributes;
using RemoteTesting::MultipliersItem;
using RemoteTesting::Pace;

// A text and the value it parses to; none when it does not parse.
template <class V>
struct Case {
    std::string text;
    // No value here means TryParse must return false. That differs from a parsed value that
    // happens to be empty, such as the string read from a pair of quotes.
    std::optional<V> parsed;
};

// Callers name both template arguments because V cannot be deduced from a braced list of cases.
// The value is compared only where a parse is expected, so what a refused text leaves in it is not
// checked.
template <class Field, class V>
void ExpectParses(const Field& field, const std::vector<Case<V>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        V value{};
        const bool parsed = field.TryParse(c.text, value);
        EXPECT_EQ(parsed, c.parsed.has_value());
        if (c.parsed) {
            EXPECT_EQ(value, *c.parsed);
        }
    }
}

// Blanks are dropped at the ends only: " \tTRUE\n" parses, "tru e" does not. Numbers and other
// words for yes are refused.
TEST(RemoteField, BoolTakesTrueOrFalseInAnyLetterCaseWithBlanksAround) {
    ExpectParses<RemoteBoolField, bool>(RemoteBoolField("b"), {{"true", true},
                                                               {"False", false},
                                                               {" \tTRUE\n", true},
                                                               {"yes", {}},
                                                               {"1", {}},
                                                               {"tru e", {}},
                                                               {"", {}}});
}

TEST(RemoteField, EnumTakesOnlyTheExactNameOfAValue) {
    RemoteEnumField<Pace> field("e");
    // The name comes from the RegisterEnum call for Pace, so this line depends on that
    // registration having run.
    EXPECT_EQ(field.EnumType().name, "RemoteTesting.Pace");
    // Unlike the bool and number fields, the enum field trims no blanks and ignores no letter
    // case. "1" is refused even though it is the number behind Rush.
    ExpectParses<RemoteEnumField<Pace>, Pace>(field, {{"Rush", Pace::Rush},
                                                      {"Calm", Pace::Calm},
                                                      {"rush", {}},
                                                      {" Rush", {}},
                                                      {"1", {}},
                                                      {"", {}}});
}

TEST(RemoteField, FloatTakesADecimalNumberInTheFormJsonWritesIt) {
    ExpectParses<RemoteFloatField, float>(RemoteFloatField("f"), {{"45", 45.0f},
                                                                  {" -1.5e2 ", -150.0f},
                                                                  {"+.5", 0.5f},
                                                                  {"7.", 7.0f},
                                                                  {"2E-1", 0.2f},
                                                                  {"abc", {}},
                                                                  {"4 5", {}},
                                                                  {"1,5", {}},  // a comma is no decimal point
                                                                  {"inf", {}},
                                                                  {"nan", {}},
                                                                  {"1e", {}},
                                                                  {".", {}},
                                                                  {"1e39", {}},  // beyond a float
                                                                  {"", {}}});
}

// The global locale of a device that writes "0,5" for a half and groups thousands with dots.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : m_previous(std::locale::global(std::locale(std::locale::classic(), new Punctuation))) {}
    ~CommaDecimalLocale() { std::locale::global(m_previous); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

private:
    struct Punctuation : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale m_previous;
};

TEST(RemoteField, NumbersReadTheSameUnderACommaDecimalLocale) {
    const CommaDecimalLocale device;
    ExpectParses<RemoteFloatField, float>(RemoteFloatField("f"), {{"0.5", 0.5f},
                                                                  {"1.000", 1.0f},
                                                                  {"-2.5e1", -25.0f},
                                                                  {"0,5", {}},
                                                                  {"1.000,5", {}}});
    ExpectParses<RemoteIntField, int>(RemoteIntField("i"), {{"1000", 1000}, {"1.000", {}}});

    // A number of a document reaches its member as the document writes it.
    RemoteTesting::TestConfig config;
    Zarvo::Core::RemoteConfigs::RemoteConfigDelivery::Create(
        {std::shared_ptr<Zarvo::Core::RemoteConfigs::RemoteConfig>(std::shared_ptr<void>(), &config)}, {}, {})
        ->Apply(R"({"interstitial_timeout": 0.25})", "file");
    EXPECT_EQ(config.m_interstitialTimeout, 0.25f);
}

// The limits are tried from both ends: -2147483648 is the smallest int and parses, while
// 2147483648 is one above the largest and is refused instead of wrapping round. One sign is
// allowed, and hexadecimal is not read.
TEST(RemoteField, IntTakesAWholeNumberWithin32Bits) {
    ExpectParses<RemoteIntField, int>(RemoteIntField("i"), {{"45", 45},
                                                            {" +7 ", 7},
                                                            {"-2147483648", -2147483648},
                                                            {"2147483648", {}},
                                                            {"4.5", {}},
                                                            {"+-1", {}},
                                                            {"+", {}},
                                                            {"0x10", {}},
                                                            {"", {}}});
}

// There are three outcomes: a value, no value without a failure, and no value with a failure. "7"
// and the object are well-formed JSON but not lists, and 1.5 is not a whole number, so they count
// as failures just like the unclosed list.
TEST(RemoteField, IntListTellsMalformedJsonAsAFailureAndNullOrBlanksAsNoValue) {
    const RemoteIntListField field("l");
    const struct {
        std::string text;
        std::optional<std::vector<int>> parsed;
        bool failure;
    } cases[] = {
        {"[1, 2, 3]", std::vector<int>{1, 2, 3}, false},
        {"[]", std::vector<int>{}, false},
        {"null", {}, false},
        {"  ", {}, false},
        {"[1, 2", {}, true},
        {"[1.5]", {}, true},
        {"{\"a\": 1}", {}, true},
        {"7", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        std::vector<int> value;
        // A fresh string for each case keeps one case's message from being taken for the next
        // one's, since an empty string stands for no failure.
        std::string failure;
        EXPECT_EQ(field.TryParse(c.text, value, failure), c.parsed.has_value());
        if (c.parsed) {
            EXPECT_EQ(value, *c.parsed);
        }
        EXPECT_EQ(!failure.empty(), c.failure) << failure;
    }
}

// This field has no failure text to fill in: blank, broken, null and wrongly typed input all end
// in a plain false.
TEST(RemoteField, JsonReadsItsTypeAndTakesNoBadTextAsAFailure) {
    const RemoteJSONField<std::vector<MultipliersItem>> field("j");
    EXPECT_EQ(field.ObjectType().name, "list of record");
    std::vector<MultipliersItem> items;
    // The second item leaves out "multipliers" and brings an unknown "other"; neither stops the
    // list from parsing.
    ASSERT_TRUE(field.TryParse(R"([{"level": 2, "multipliers": [2, 3]}, {"level": 5, "other": true}])", items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].level, 2);
    EXPECT_EQ(items[0].multipliers, (std::vector<int>{2, 3}));
    EXPECT_EQ(items[1].level, 5);
    // The items from the good text are still in the vector here, and only the returned false is
    // checked, not what the vector holds afterwards.
    for (const std::string text : {"", " \n ", "[{", "null", R"([{"level": "two"}])", "{}"}) {
        SCOPED_TRACE("text '" + text + "'");
        EXPECT_FALSE(field.TryParse(text, items));
    }
}

// All the quotes at the ends go, not just one pair: two in front of x and one behind it leave x. A
// quote inside the text and blanks around it are kept. A bare pair of quotes parses to an empty
// string, while empty text does not parse.
TEST(RemoteField, StringDropsTheQuotesAroundItAndTakesNoEmptyText) {
    ExpectParses<RemoteStringField, std::string>(RemoteStringField("s"), {{"\"abc\"", "abc"},
                                                                          {"\"\"x\"", "x"},
                                                                          {"a\"b", "a\"b"},
                                                                          {" plain ", " plain "},
                                                                          {"\"\"", ""},
                                                                          {"", {}}});
}

}  // namespace
