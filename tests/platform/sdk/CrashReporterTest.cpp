// The crash reporter in child processes: each fatal end writes one report with its signal and
// the last log line, the process still ends with the signal, and the next launch sends it once.
#include "platform/sdk/CrashReporter.h"

#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace {

// Copies what it is given, so the parent can compare the event with the report file after
// SendPending has returned.
class Recorder : public Sdk::IEventCollector {
public:
    void Track(std::string_view name, const Sdk::EventParameters& parameters) override {
        m_tracked.emplace_back(std::string(name), parameters);
    }
    std::vector<std::pair<std::string, Sdk::EventParameters>> m_tracked;
};

// Also gives the empty string when the value is not text, so a wrong type fails the comparison
// just as a missing key does.
std::string TextOf(const Sdk::EventParameters& parameters, std::string_view key) {
    for (const auto& [name, value] : parameters) {
        if (name == key && std::holds_alternative<std::string>(value)) return std::get<std::string>(value);
    }
    return {};
}

// The wait status of a child that installs the reporter on `data`, logs and runs `crash`.
int CrashInChild(const std::filesystem::path& data, const std::function<void()>& crash) {
    // The crash happens in a forked child, so the signal ends that process and not the test run.
    // The parent learns of it through the wait status and the files left under `data`.
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        // _exit skips the exit handlers and buffered output inherited from the test process. Code
        // 2 means the reporter was not installed, code 3 that `crash` returned; both fail the
        // WIFSIGNALED check.
        if (!Sdk::CrashReporter::Install(data, error)) _exit(2);
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::Log("an older line");
        // The line break inside the message comes out as a space in the report, which keeps one
        // line per log entry.
        Engine::Debug::LogError("the last line\nbefore the crash");
        crash();
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// With the error code a missing "crashes" folder gives an empty list instead of an exception.
// Reports renamed to end in ".kept" are not listed.
std::vector<std::filesystem::path> Reports(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data / "crashes", ec)) {
        if (entry.path().extension() == ".txt") out.push_back(entry.path());
    }
    return out;
}

TEST(CrashReporterTest, EachFatalEndWritesOneReportThatTheNextLaunchSendsOnce) {
    struct Case {
        const char* name;
        std::function<void()> crash;
        int signal;
        // What the report's first line names. It can differ from the signal in the wait status:
        // std::terminate ends with SIGABRT but is reported under its own name.
        const char* reported;
    };
    const Case cases[] = {
        {"a fault",
         [] {
             // A page without any access makes the write below a certain fault, and volatile keeps
             // the compiler from removing that write.
             void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile int*>(page) = 1;
         },
         SIGSEGV, "SIGSEGV"},
        {"std::terminate", [] { std::terminate(); }, SIGABRT, "std::terminate"},
        {"abort, as the debug tools' test crash does", [] { std::abort(); }, SIGABRT, "SIGABRT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetsTest::TempAssets data;
        const int status = CrashInChild(data.Root(), c.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the process still ends as a crash, status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const auto reports = Reports(data.Root());
        ASSERT_EQ(reports.size(), 1u);
        std::ifstream in(reports[0]);
        std::stringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        // Searching backwards from position 0 can match only at the very start, so the signal has
        // to be the first line.
        EXPECT_EQ(text.rfind(std::string("signal: ") + c.reported + "\n", 0), 0u) << text;
        EXPECT_TRUE(std::regex_search(text, std::regex("\nbuild id: [0-9a-f]{40}\n"))) << text;
        EXPECT_TRUE(std::regex_search(text, std::regex("\nbacktrace:\n(.+\n)+last log lines:\n"))) << text;
        const std::string tail = "last log lines:\n[info] an older line\n[error] the last line before the crash\n";
        // The min keeps the start position from wrapping below zero when the report is shorter
        // than the expected tail.
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail) << text;

        Recorder collector;
        EXPECT_EQ(Sdk::CrashReporter::SendPending(data.Root(), &collector), 1);
        EXPECT_EQ(Sdk::CrashReporter::SendPending(data.Root(), &collector), 0) << "sent once";
        ASSERT_EQ(collector.m_tracked.size(), 1u);
        EXPECT_EQ(collector.m_tracked[0].first, "crash_report");
        EXPECT_EQ(TextOf(collector.m_tracked[0].second, "signal"), c.reported);
        EXPECT_EQ(TextOf(collector.m_tracked[0].second, "report"), text);
    }
}

TEST(CrashReporterTest, AReportWithNoCollectorIsNamedOnceAndKept) {
    AssetsTest::TempAssets data;
    CrashInChild(data.Root(), [] { std::abort(); });
    Engine::LogCapture log;
    // The report counts as handled here and is renamed, so the second call finds nothing and adds
    // no second warning.
    EXPECT_EQ(Sdk::CrashReporter::SendPending(data.Root(), nullptr), 1);
    EXPECT_EQ(Sdk::CrashReporter::SendPending(data.Root(), nullptr), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, ".txt.kept (no collector is set for crash reports)"));
}

}  // namespace
