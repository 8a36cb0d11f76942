// The sandart executable: the game in a window, or headless for tests, automated play
// and content checks.

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "platform/sdk/CrashReporter.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    App::RunOptions options;
    CLI::App cli{"Sand art: pour coloured sand and draw pictures in it."};
    App::CommandLine::Declare(cli, options);
    CLI11_PARSE(cli, argc, argv);
    std::string error;
    if (!Sdk::CrashReporter::Install(App::DataDir(options), error)) std::fprintf(stderr, "%s\n", error.c_str());
    return App::Run(options);
}
