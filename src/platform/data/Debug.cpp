/*
 * Hands each log line, in this order, to the console if it is on, the observer if one is set,
 * every live capture and the trace. Captures form a linked stack whose top is g_capture. The
 * stack, the console flag and the observer are plain globals without a lock, so calls have to stay
 * on one thread.
 */
#include "platform/data/Debug.h"

#include "platform/data/Trace.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

LogCapture* g_capture = nullptr;
bool g_console = true;
Debug::LineObserver g_observer = nullptr;

spdlog::logger& Logger() {
    // Built once, on the first console line: spdlog throws when a logger's name is registered
    // twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_st("sandart");
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

namespace Debug {

void Write(LogLevel level, std::string_view message) {
    if (g_console) {
        switch (level) {
            // The message is an argument, not the format string, so braces in it print as they
            // stand.
            case LogLevel::Info: Logger().info("{}", message); break;
            case LogLevel::Warning: Logger().warn("{}", message); break;
            case LogLevel::Error: Logger().error("{}", message); break;
        }
    }
    if (g_observer != nullptr) g_observer(level, message);
    for (LogCapture* c = g_capture; c != nullptr; c = c->m_previous) {
        c->m_lines.push_back({level, std::string(message)});
    }
    Trace::Write("log", {{"level", LevelName(level)}, {"message", message}});
}

void SetConsoleEnabled(bool enabled) { g_console = enabled; }

void SetLineObserver(LineObserver observer) { g_observer = observer; }

}  // namespace Debug

LogCapture::LogCapture() : m_previous(g_capture) { g_capture = this; }

// Puts back the capture that was on top before, so captures must end in the reverse order of their
// start.
LogCapture::~LogCapture() { g_capture = m_previous; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& line : m_lines) {
        if (line.level == level && line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : m_lines) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace Engine
