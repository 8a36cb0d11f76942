// The command line refuses what a run could not use, with a message short enough to read.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The parse error's message; empty when the line parses.
std::string Parse(std::vector<std::string> args, App::RunOptions& options) {
    CLI::App cli;
    App::CommandLine::Declare(cli, options);
    // The parser takes argv[0] as the program's name, so a name goes first. The pointers refer
    // into args, which this function holds by value and which therefore outlives the parse.
    std::vector<const char*> argv = {"sandart"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    return {};
}

TEST(CommandLine, RefusesValuesARunCouldNotUseWithAShortMessage) {
    // The rows cover text that is no number, values outside a range and numbers too large for
    // their type: 3000000000 is above the int maximum of 2147483647, and twenty nines do not fit
    // in 64 bits. NaN needs its own row because every ordered comparison with it is false, so a
    // check for "below the least or above the greatest" would let it through.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--dt", "nan"}, "--dt: must be a number of seconds from 0.0001 to 1, not 'nan'"},
        {{"--dt", "0"}, "--dt: must be a number of seconds from 0.0001 to 1, not '0'"},
        {{"--dt", "1.5"}, "--dt: must be a number of seconds from 0.0001 to 1, not '1.5'"},
        {{"--frames", "99999999999999999999"}, "--frames: must be a whole number of at least 0, not '99999999999999999999'"},
        {{"--frames", "abc"}, "--frames: must be a whole number of at least 0, not 'abc'"},
        {{"--frames", "-1"}, "--frames: must be a whole number of at least 0, not '-1'"},
        {{"--levels", "0"}, "--levels: must be a whole number from 1 to 2147483647, not '0'"},
        {{"--levels", "3000000000"}, "--levels: must be a whole number from 1 to 2147483647, not '3000000000'"},
        {{"--data-dir", ""}, "--data-dir: must name a folder"},
        {{"--remote-config", "no-such-document.json"}, "--remote-config: File does not exist: no-such-document.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        App::RunOptions options;
        const std::string message = Parse(c.args, options);
        // The expected text is searched for, not compared whole, so the parser may put words of
        // its own around it. The length limit bounds the complete message, those words included.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_LT(message.size(), 160u) << message;
    }
}

TEST(CommandLine, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    App::RunOptions options;
    // Both ends of a range belong to it: 0.0001 is the least dt, 0 the least frame count and
    // 2147483647 the greatest level count. All four options go through one parse, which also shows
    // that they can be combined.
    EXPECT_EQ(Parse({"--dt", "0.0001", "--frames", "0", "--levels", "2147483647", "--data-dir", "d"}, options), "");
    EXPECT_DOUBLE_EQ(options.dt, 0.0001);
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.levels, 2147483647);
    EXPECT_EQ(options.dataDir, "d");
}

#if SANDART_DEV_TOOLS
TEST(CommandLine, DebugStepsAreReadWithTheirFrameAndMalformedOnesRefused) {
    const struct {
        std::string text;
        std::string category, name;
        // No value means the text had no '='. That differs from an '=' with nothing after it,
        // which the malformed rows below expect to be refused.
        std::optional<std::string> value;
        long long frame;
    } good[] = {
        {"Tools/TestCrash@30", "Tools", "TestCrash", std::nullopt, 30},
        {"Game/RewardCase=NoInternet@1", "Game", "RewardCase", "NoInternet", 1},
        {"Game/LevelNumber=-2@9", "Game", "LevelNumber", "-2", 9},
        // Only the first '/' and '=' and the last '@' divide.
        {"Message boards/Show a/b=x=y@12", "Message boards", "Show a/b", "x=y", 12},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        App::RunOptions options;
        ASSERT_EQ(Parse({"--debug", c.text}, options), "");
        // An assertion and not an expectation, because the next line indexes the vector and must
        // not run when it is empty.
        ASSERT_EQ(options.debugSteps.size(), 1u);
        const App::DebugStep& step = options.debugSteps[0];
        EXPECT_EQ(step.category, c.category);
        EXPECT_EQ(step.name, c.name);
        EXPECT_EQ(step.value, c.value);
        EXPECT_EQ(step.frame, c.frame);
    }
    // Repeating the option adds a step each time instead of replacing the earlier one. The frames
    // need not ascend: 2 followed by 1 is accepted.
    App::RunOptions repeated;
    ASSERT_EQ(Parse({"--debug", "A/B@2", "--debug", "C/D=1@1"}, repeated), "");
    EXPECT_EQ(repeated.debugSteps.size(), 2u);

    // Three kinds of fault: a frame that is missing or not a whole number from 1, a category or
    // name that is missing, and an '=' without a value. The messages about names quote the text
    // with its frame cut off, so "Tools/@3" is reported as 'Tools/'.
    const struct {
        std::string text;
        std::string message;
    } malformed[] = {
        {"Tools/TestCrash", "needs the frame"},
        {"Tools/TestCrash@", "the frame must be a whole number from 1, not ''"},
        {"Tools/TestCrash@0", "the frame must be a whole number from 1, not '0'"},
        {"Tools/TestCrash@3x", "the frame must be a whole number from 1, not '3x'"},
        {"Tools/TestCrash@99999999999999999999", "the frame must be a whole number from 1, not '99999999999999999999'"},
        {"TestCrash@3", "'TestCrash' must name a category and an entry"},
        {"/TestCrash@3", "'/TestCrash' must name a category and an entry"},
        {"Tools/@3", "'Tools/' must name a category and an entry"},
        {"Game/LevelNumber=@3", "needs a value after '='"},
    };
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.text);
        App::RunOptions options;
        const std::string message = Parse({"--debug", c.text}, options);
        // The whole argument is quoted before the reason, as in "--debug: 'Tools/@3': 'Tools/'
        // must name a category and an entry", so a bad step can be found among several.
        EXPECT_NE(message.find("--debug: '" + c.text + "': " + c.message), std::string::npos) << message;
    }
}
#endif

TEST(CommandLine, NowTakesTheStoredDateTextAndRefusesOtherText) {
    App::RunOptions options;
    ASSERT_EQ(Parse({"--now", "2027-01-04T10:00:00Z"}, options), "");
    // Must hold before the next line dereferences the optional. The text then has to come back
    // from ToString unchanged.
    ASSERT_TRUE(options.now);
    EXPECT_EQ(options.now->ToString(), "2027-01-04T10:00:00Z");
    // An empty text, a word, a month of 13, and a date with a space for the 'T' and neither
    // seconds nor 'Z'.
    for (const std::string text : {"", "tomorrow", "2027-13-04T10:00:00Z", "2027-01-04 10:00"}) {
        SCOPED_TRACE(text);
        App::RunOptions refused;
        const std::string message = Parse({"--now", text}, refused);
        EXPECT_NE(message.find("--now: must be a date and time such as 2027-01-04T10:00:00Z, not '" + text + "'"),
                  std::string::npos)
            << message;
    }
}

}  // namespace
