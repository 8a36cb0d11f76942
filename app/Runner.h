#pragma once
// The command line's runs: content checks, contact sheets, and the game in a window or
// headless, played by the window's input, an input script or the autoplayer. The game boots
// through Zarvo::Shell::GameStartup; a run adds its input, its frontend (the window, or the
// offscreen view for screenshots), the frame loop and its report.

#include "app/DebugStep.h"
#include "platform/math/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct RunOptions {
    bool headless = false;
    std::optional<long long> frames;
    std::uint32_t seed = 0;
    double dt = 1.0 / 60.0;
    std::string inputScript;
    std::string dataDir;
    std::string assetsDir;
    std::string scene;
    std::string traceFile;
    bool validateAssets = false;
    bool autoplay = false;
    std::optional<int> levels;  // end the run once this many levels have ended
    std::string levelFile;      // play this level template instead of the scene's list
    std::string screenshotDir;  // PNG files of the view; empty: none
    int screenshotEvery = 0;
    std::vector<long long> screenshotAt;
    std::string contactSheet;   // PNG file: the levels autoplayed, pictured chapter by chapter
    std::string remoteConfigFile;  // a document of remote config values applied at boot instead of a fetch
    std::string adScriptFile;      // the ads play through the ad manager as this ad script says
    bool offline = false;          // the network reads as not reachable: no geo lookup
    std::string geoReplyFile;      // the geo lookup's reply, applied at boot instead of a request
    std::string audioOut;          // a WAV file of everything played, mixed from game time
    std::string showPanel;         // a catalogued panel id shown through the UI manager after the boot
    std::string collectorUrl;      // every analytics service's collector under this address
    std::string collectorCa;       // a PEM file of the CAs the collectors' certificates are checked against
    std::vector<DebugStep> debugSteps;  // debug actions and properties applied at their frames
    std::optional<Engine::DateTime> now;  // the wall clock at the start; it then runs with unscaled time
};

// The player data folder of a run: --data-dir, or the default one.
std::string DataDir(const RunOptions& options);

// Exit status: 0 on success, 1 when the run or the content check found a problem (also when
// fewer than `levels` levels ended before the frame limit, and at once, saying why, when the
// level order cannot give the next of them).
//
// A contact sheet plays twice, headless and by autoplay, from the same player data (a fresh
// folder, or a copy of --data-dir for the first play and the folder itself for the second):
// the first play's trace picks the frames (ContactSheetPlan), the second, the same game for
// the same seed, draws only those; its level lines are the progress. Without a level count
// it plays each level template once.
int Run(const RunOptions& options);

}  // namespace App
