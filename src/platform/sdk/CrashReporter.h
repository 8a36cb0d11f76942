#pragma once
// The crash reporter. Installed once at process start, it catches the fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) and std::terminate, writes a report into the data folder's
// `crashes/` and lets the process end as it would have (the signal's default action, so the
// exit status still says crash). A report is plain text:
//
//   signal: SIGSEGV
//   build id: <the executable's GNU build id, hex>
//   backtrace:
//   <one frame a line>
//   last log lines:
//   <up to 16 of the engine's log lines, oldest first>
//
// The handlers use async-signal-safe calls only (mkdir, open, write, rename, close; backtrace, loaded
// at install): the file name, the build id, the log lines and the handlers' stack are all made
// ready beforehand. A report is written as `.part` and renamed once whole.
//
// The next launch sends each report once (SendPending): tracked as one "crash_report" event,
// after which the file is moved aside, so a report is never sent twice.

#include "platform/sdk/IEventCollector.h"

#include <filesystem>
#include <string>

namespace Sdk {

class CrashReporter {
public:
    // False with `error` when the report's path is too long; the handlers are then not
    // installed. Nothing is written until a crash. Main thread, once per process (a later call
    // points the reports elsewhere).
    static bool Install(const std::filesystem::path& dataFolder, std::string& error);

    // Tracks each report an earlier run left in `dataFolder` to `collector` ("crash_report":
    // "signal", "build_id", "report" (the whole text)) and renames it `<name>.sent`. With no
    // collector a report is named in one warning and renamed `<name>.kept`. Returns how many
    // were found. Main thread.
    static int SendPending(const std::filesystem::path& dataFolder, IEventCollector* collector);
};

}  // namespace Sdk
