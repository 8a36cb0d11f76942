#pragma once
// The engine's log: info, warning and error lines through spdlog; each line also goes
// to the trace as a "log" event. Main thread only. Tests capture lines with LogCapture.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {

void Write(LogLevel level, std::string_view message);

inline void Log(std::string_view message) { Write(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Write(LogLevel::Error, message); }

template <class... Args>
void Log(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Turns the console output off (tests, benchmarks); lines still reach the trace and captures.
void SetConsoleEnabled(bool enabled);

// Told of every line as it is written (the crash reporter keeps the last few); null for none.
using LineObserver = void (*)(LogLevel level, std::string_view message);
void SetLineObserver(LineObserver observer);

}  // namespace Debug

struct LogLine {
    LogLevel level;
    std::string message;
};

// Records every line written while it lives; captures nest (the innermost sees all lines too).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { m_lines.clear(); }

private:
    friend void Debug::Write(LogLevel, std::string_view);
    std::vector<LogLine> m_lines;
    LogCapture* m_previous = nullptr;
};

}  // namespace Engine
