/*
 * Declares the game's options on a CLI11 app the caller passes in, so that parsing writes straight
 * into the caller's RunOptions. The helpers before Declare build validators, which get an option's
 * raw text and return an empty string to accept it or a message to refuse it. CLI11 runs them
 * before it converts and stores the value, so a refused text stops in the parser and not in the
 * run. Some rules, such as --autoplay against --input, are left to the code that plays the game.
 */
#include "app/CommandLine.h"

#include "platform/sdk/BuildInfo.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace App {
namespace {

// A whole number of at least `least` (and at most `most`), with a message that says so
// (CLI11's range check prints the whole range of a double).
CLI::Validator AtLeast(long long least, long long most = std::numeric_limits<long long>::max()) {
    // The largest long long stands for no upper limit, so AtLeast(0) reads "of at least 0", while
    // AtLeast(1, 2147483647) reads "from 1 to 2147483647".
    const std::string range = most == std::numeric_limits<long long>::max()
                                  ? fmt::format("of at least {}", least)
                                  : fmt::format("from {} to {}", least, most);
    // The lambda captures by value because the option keeps the validator and runs it after this
    // call has returned.
    return CLI::Validator(
        [least, most, range](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [rest, problem] = std::from_chars(text.data(), end, value);
            // Success alone is not enough: from_chars stops at the first character it cannot use,
            // so "12x" gives 12 with rest at the x, and rest != end refuses it. Empty text and
            // values too large for long long come back as a problem.
            if (problem != std::errc() || rest != end || value < least || value > most) {
                return "must be a whole number " + range + ", not '" + text + "'";
            }
            return {};
        },
        "INT>=" + std::to_string(least));
}

// A number of seconds from `least` to `most`; "nan" is none, so it is refused too.
CLI::Validator Seconds(double least, double most) {
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod leaves end at the start when it read nothing and at the first unused
            // character otherwise, so "" and "0.5s" are both refused. The range test is negated
            // because a comparison with NaN is false; value < least || value > most would let it
            // through.
            if (end == text.c_str() || *end != '\0' || !(value >= least && value <= most)) {
                return fmt::format("must be a number of seconds from {} to {}, not '{}'", least, most, text);
            }
            return {};
        },
        fmt::format("SECONDS in [{}, {}]", least, most));
}

// A folder must be named: an empty name would silently mean the default one.
CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must name a folder" : ""; },
                          "DIR");
}

// A `--debug` step; only development builds have the debug options.
CLI::Validator DebugStepText() {
    return CLI::Validator(
        []([[maybe_unused]] std::string& text) -> std::string {
#if SANDART_DEV_TOOLS
            // Parsed here only for its error text; the step itself is made by the option's own
            // callback in Declare.
            std::string error;
            return DebugStep::Parse(text, error) ? std::string() : fmt::format("'{}': {}", text, error);
#else
            return "needs a development build (SANDART_DEV_TOOLS): this one has no debug options";
#endif
        },
        "Category/Name[=VALUE]@FRAME");
}

// A date and time in the stored text form, e.g. 2027-01-04T10:00:00Z.
CLI::Validator DateTimeText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (Engine::DateTime::Parse(text)) return {};
            return fmt::format("must be a date and time such as 2027-01-04T10:00:00Z, not '{}'", text);
        },
        "ISO-TIME");
}

}  // namespace

// Bindings and callbacks keep references into options, so it must outlive the parse of cli. It
// must also hold its defaults already, as capture_default_str copies the current value into the
// help text when it is called.
void CommandLine::Declare(CLI::App& cli, RunOptions& options) {
    // The build id names the very binary a crash report or a bug report came from.
    cli.set_version_flag("--version", [] {
        return fmt::format("sandart {}\nbuild id: {}", Sdk::BuildInfo::Version(), Sdk::BuildInfo::BuildId());
    });
    cli.add_flag("--headless", options.headless,
                 "Run without a window on a fixed frame time (also when there is no display)");
    cli.add_option("--frames", options.frames,
                   "Frames to run (default: until --levels levels ended or the input script ends, else 600)")
        ->check(AtLeast(0));
    cli.add_option("--seed", options.seed, "Seed of the random generator")->capture_default_str();
    // The runner passes a frame time of 0 for a window that plays in real time, so the lower bound
    // also keeps a headless run from being given that value.
    cli.add_option("--dt", options.dt, "Frame time in seconds for headless runs")
        ->check(Seconds(0.0001, 1.0))
        ->capture_default_str();
    cli.add_option("--input", options.inputScript, "JSON input script of timed pointer and key events")
        ->check(CLI::ExistingFile);
    cli.add_option("--data-dir", options.dataDir, "Folder for player data (default: $XDG_DATA_HOME/sandart)")
        ->check(NonEmpty());
    cli.add_option("--assets", options.assetsDir, "Content folder (default: share/sandart beside the executable's folder, or the source tree's)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", options.scene, "Scene to load instead of the modules LoaderConfigs starts (default: the modules)");
    cli.add_flag("--autoplay", options.autoplay, "Play the game automatically through the pointer input");
    // The runner counts levels in an int, so the upper bound refuses a larger number here, with
    // the range in the message.
    cli.add_option("--levels", options.levels, "End the run once this many levels have ended")
        ->check(AtLeast(1, std::numeric_limits<int>::max()));
    cli.add_option("--level", options.levelFile, "Play this level template (a prefab file) instead of the scene's levels")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", options.traceFile, "Write a JSON Lines trace of the run to this file");
    // Kept so that the two options below can require it: with needs(), CLI11 refuses either of
    // them when --screenshot is not given.
    CLI::Option* screenshot =
        cli.add_option("--screenshot", options.screenshotDir, "Write PNG screenshots of the view into this folder");
    cli.add_option("--screenshot-every", options.screenshotEvery, "Screenshot every N frames")
        ->check(AtLeast(1, std::numeric_limits<int>::max()))
        ->needs(screenshot);
    // The list is split at the commas before the check runs, so each number is tested: "10,0" is
    // refused for its 0. Order and repeats do not matter, as the runner puts the frames into a
    // set.
    cli.add_option("--screenshot-at", options.screenshotAt, "Screenshot these frames (F1,F2,...)")
        ->delimiter(',')
        ->check(AtLeast(1))
        ->needs(screenshot);
    cli.add_option("--contact-sheet", options.contactSheet,
                   "Autoplay the levels headless (each template once, or --levels N) and write one PNG: a row per "
                   "level with its start screen, the middle and end of every chapter and its end screen, labelled")
        ->type_name("FILE.png");
    cli.add_option("--remote-config", options.remoteConfigFile,
                   "Apply this JSON object of remote config values at boot, after the kept ones, instead of fetching")
        ->check(CLI::ExistingFile);
    cli.add_option("--ad-script", options.adScriptFile,
                   "Play the ads through the ad manager as this JSON ad script says (docs/CONTENT.md), instead of "
                   "the simulator")
        ->check(CLI::ExistingFile);
    cli.add_flag("--offline", options.offline,
                 "Run as if the network could not be reached: the boot makes no geo lookup");
    cli.add_option("--geo-reply", options.geoReplyFile,
                   "Apply this file as the geo lookup's reply at boot, as if the service had sent it; nothing is sent")
        ->check(CLI::ExistingFile);
    cli.add_option("--audio-out", options.audioOut,
                   "Write what the game plays to this 16-bit stereo WAV file, mixed from game time (not heard)")
        ->type_name("FILE.wav");
    // Not checked here, since the id can only be looked up once a catalogue is loaded; PanelShower
    // does that and the run ends when it finds no template.
    cli.add_option("--show-panel", options.showPanel,
                   "After the boot, which then plays no splash, show the panel with this id (its template's catalogue GUID) "
                   "through the UI manager")
        ->type_name("ID");
    cli.add_option("--collector", options.collectorUrl,
                   "Send every analytics service's events to the collector at this http(s) URL, each under its own "
                   "path (/social, /metrics, /attribution, /events, /crash), over the data folder's collectors.json")
        ->type_name("URL");
    cli.add_option("--collector-ca", options.collectorCa,
                   "Check the collectors' certificates against the CAs in this PEM file only")
        ->check(CLI::ExistingFile);
    // The callback gets the --debug texts of the line together. allow_extra_args(false) holds each
    // --debug to one value, since an option that fills a vector would otherwise also take the
    // arguments after it.
    cli.add_option_function<std::vector<std::string>>(
           "--debug",
           [&options](const std::vector<std::string>& texts) {
               for (const std::string& text : texts) {
                   std::string error;
                   // The text has passed DebugStepText by now, so error goes unread. Steps are
                   // added in command-line order, which steps of one frame keep, as DebugStepsHook
                   // sorts them stably.
                   if (std::optional<DebugStep> step = DebugStep::Parse(text, error)) options.debugSteps.push_back(*step);
               }
           },
           "At frame FRAME (its after-input step, before any Start or Update of it), invoke the debug action "
           "Category/Name, or set the debug property to VALUE (a whole number; for a choice its index or name). "
           "Repeatable; development builds only")
        ->check(DebugStepText())
        ->allow_extra_args(false);
    cli.add_option_function<std::string>(
           "--now", [&options](const std::string& text) { options.now = Engine::DateTime::Parse(text); },
           "Start the wall clock at this time (e.g. 2027-01-04T10:00:00Z; without an offset it is local time); "
           "it then runs with the game's unscaled time")
        ->check(DateTimeText());
    // Run looks at this first and returns the check's result, so of the other run options only
    // --assets still has an effect.
    cli.add_flag("--validate-assets", options.validateAssets,
                 "Load every scene, template and configuration asset and report each problem");
    cli.footer(
        "Controls: tap or click to start a level; hold to pour sand; drag to move the stick;\n"
        "V completes the level at once; F11 switches fullscreen; Esc quits.\n"
        "A headless run prints one line per level, numbered as the player sees it.");
}

}  // namespace App
