/*
 * Splits the work between normal running and the crash itself. Install fills fixed buffers with
 * the paths and the build id, then hooks the signals, std::terminate and the log; from then on
 * KeepLine stores log lines in a ring of slots. On a crash, OnSignal or OnTerminate calls
 * WriteReport, which reads those buffers and writes the file. SendPending, run at a later launch,
 * finds reports by their ending and changes it, which takes them out of the next search.
 */
#include "platform/sdk/CrashReporter.h"

#include "platform/data/BoundedRead.h"
#include "platform/data/Debug.h"
#include "platform/sdk/BuildInfo.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <vector>

namespace Sdk {
namespace {

constexpr const char* kFolder = "crashes";
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kLines = 16;
constexpr std::size_t kLineBytes = 256;
constexpr int kFrames = 64;
constexpr std::size_t kAltStackBytes = 64 * 1024;  // room to report a stack overflow
constexpr Engine::FileLimit kReportLimit{256 * 1024, "a crash report"};
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handlers read, made ready at install: nothing is allocated after a crash.
char g_dataPath[kPathBytes];
char g_folderPath[kPathBytes];
char g_reportPath[kPathBytes];
char g_partPath[kPathBytes];
// Room for an id of 64 bytes as hex plus the terminating zero; Install's snprintf cuts anything
// longer.
char g_buildId[2 * 64 + 1] = "unknown";
char g_lines[kLines][kLineBytes];
std::size_t g_lineLengths[kLines];
std::atomic<std::size_t> g_linesWritten{0};
alignas(16) char g_altStack[kAltStackBytes];
volatile std::sig_atomic_t g_reporting = 0;

void Put(int fd, const char* text, std::size_t length) {
    // write may take only part of the text, so the rest is offered again; an error gives up the
    // rest of this text.
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
    }
    return "signal";
}

// Async-signal-safe; the first crash writes, a crash while writing does not start over.
void WriteReport(const char* what) {
    if (g_reporting != 0) return;
    g_reporting = 1;
    // Made at the crash, so a run that ends well leaves no folder behind.
    mkdir(g_dataPath, 0700);
    mkdir(g_folderPath, 0700);
    const int fd = open(g_partPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Put(fd, "signal: ");
    Put(fd, what);
    Put(fd, "\nbuild id: ");
    Put(fd, g_buildId);
    Put(fd, "\nbacktrace:\n");
    void* frames[kFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kFrames), fd);
    Put(fd, "last log lines:\n");
    const std::size_t written = g_linesWritten.load();
    // After 20 lines i runs from 4 to 19, that is slots 4 to 15 and then 0 to 3, oldest first.
    // After 5 lines it runs from 0 to 4.
    for (std::size_t i = written > kLines ? written - kLines : 0; i < written; ++i) {
        Put(fd, g_lines[i % kLines], g_lineLengths[i % kLines]);
        Put(fd, "\n");
    }
    close(fd);
    // Until this rename the name ends in .part, which SendPending passes over, so a report cut
    // short by a second crash is not sent.
    rename(g_partPath, g_reportPath);
}

void OnSignal(int signal, siginfo_t*, void*) {
    WriteReport(SignalName(signal));
    // SA_RESETHAND put the default action back, and the signal is blocked until the handler
    // returns: raised again, it ends the process with its default action then. A fault raises
    // itself again anyway when its instruction runs again.
    raise(signal);
}

void OnTerminate() {
    WriteReport("std::terminate");
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void KeepLine(Engine::LogLevel level, std::string_view message) {
    const char* prefix = level == Engine::LogLevel::Error ? "[error] " : level == Engine::LogLevel::Warning ? "[warning] " : "[info] ";
    const std::size_t slot = g_linesWritten.load() % kLines;
    char* line = g_lines[slot];
    const std::size_t prefixLength = std::strlen(prefix);
    std::memcpy(line, prefix, prefixLength);
    // The prefix takes its share of the slot's 256 bytes: "[warning] " has 10, so at most 246
    // bytes of the message stay. No terminating zero is stored; g_lineLengths says where the line
    // ends.
    const std::size_t length = std::min(message.size(), kLineBytes - prefixLength);
    std::memcpy(line + prefixLength, message.data(), length);
    // A line break inside a message would read as another line of the report.
    std::replace(line + prefixLength, line + prefixLength + length, '\n', ' ');
    g_lineLengths[slot] = prefixLength + length;
    // Raised last, so WriteReport counts the new line only once its text and length are in place.
    g_linesWritten.fetch_add(1);
}

bool CopyPath(char* out, const std::string& path) {
    if (path.size() >= kPathBytes) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

std::string FirstLineValue(const std::string& report, std::string_view label) {
    const std::size_t at = report.find(label);
    if (at == std::string::npos) return {};
    const std::size_t from = at + label.size();
    // With no line break after the label, find gives npos and substr stops at the end of the text.
    // The first match counts, which in a report from WriteReport is the heading, ahead of the log
    // lines.
    return report.substr(from, report.find('\n', from) - from);
}

}  // namespace

bool CrashReporter::Install(const std::filesystem::path& dataFolder, std::string& error) {
    const std::filesystem::path folder = dataFolder / kFolder;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // The UTC stamp has a fixed width, so sorting by name sorts by time, and the process id keeps
    // apart two runs started in the same second. The stamp tells when the handlers were installed,
    // not when the crash came.
    const std::string report = (folder / ("crash-" + std::string(stamp) + "-" + std::to_string(getpid()) + ".txt")).string();
    if (!CopyPath(g_dataPath, dataFolder.string()) || !CopyPath(g_folderPath, folder.string()) || !CopyPath(g_reportPath, report) ||
        !CopyPath(g_partPath, report + ".part")) {
        error = "the crash reports' folder " + folder.string() + " has too long a name";
        return false;
    }
    std::snprintf(g_buildId, sizeof g_buildId, "%s", BuildInfo::BuildId().c_str());
    // The first backtrace loads the unwinder, which allocates: done here, not in a handler.
    void* frames[2];
    backtrace(frames, 2);

    // After a stack overflow the handler has no room on the stack that ran out. SA_ONSTACK below
    // makes it run on g_altStack instead.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
    Engine::Debug::SetLineObserver(KeepLine);
    return true;
}

int CrashReporter::SendPending(const std::filesystem::path& dataFolder, IEventCollector* collector) {
    const std::filesystem::path folder = dataFolder / kFolder;
    std::error_code ec;
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The names are gathered before any file is renamed, since changing a folder while
        // iterating over it may skip or repeat entries. A missing folder only sets ec and gives no
        // entries.
        if (entry.path().extension() == ".txt") reports.push_back(entry.path());
    }
    std::sort(reports.begin(), reports.end());
    for (const std::filesystem::path& file : reports) {
        std::string text;
        std::string error;
        if (!Engine::ReadBounded(file, file.string(), kReportLimit, text, error)) {
            Engine::Debug::LogWarning("Crash report not sent: {}", error);
            // Moved aside so that the same unreadable report is not tried again at the next
            // launch.
            std::filesystem::rename(file, file.string() + ".kept", ec);
            continue;
        }
        if (collector == nullptr) {
            Engine::Debug::LogWarning("An earlier run crashed; its report is {} (no collector is set for crash reports)",
                                      file.string() + ".kept");
            std::filesystem::rename(file, file.string() + ".kept", ec);
            continue;
        }
        collector->Track("crash_report", {{"signal", FirstLineValue(text, "signal: ")},
                                          {"build_id", FirstLineValue(text, "build id: ")},
                                          {"report", text}});
        std::filesystem::rename(file, file.string() + ".sent", ec);
        if (ec) Engine::Debug::LogError("Cannot move the sent crash report {} aside: {}", file.string(), ec.message());
    }
    return static_cast<int>(reports.size());
}

}  // namespace Sdk
