#pragma once
// Runs the engine loop for the command line: content checks and headless runs.

#include <cstdint>
#include <optional>
#include <string>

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
};

// Exit status: 0 on success, 1 when the run or the content check found a problem.
int Run(const RunOptions& options);

}  // namespace App
