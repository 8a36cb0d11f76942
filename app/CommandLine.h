#pragma once
// The sandart command line: every option, its check and its help text, declared on a CLI11
// app so main() and the tests parse the same line.

#include "app/Runner.h"

namespace CLI {
class App;
}

namespace App {

class CommandLine {
public:
    // Declares every option of `cli`, each filling its member of `options` when parsed.
    static void Declare(CLI::App& cli, RunOptions& options);
};

}  // namespace App
