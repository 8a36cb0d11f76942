#include "platform/data/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

struct TraceState {
    int file = -1;  // the open trace file; -1 when none
    Trace::Listener listener;
    Trace::Clock clock;
};

// The whole of `text`: a signal may end a write early, and the rest follows at once. False
// when the file takes no more (a full disk).
bool WriteAll(int file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

bool Trace::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    auto& s = State();
    s.file = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (s.file < 0) {
        error = "cannot write the trace file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void Trace::Close() {
    auto& s = State();
    if (s.file >= 0) ::close(s.file);
    s.file = -1;
}

bool Trace::IsActive() {
    auto& s = State();
    return s.file >= 0 || static_cast<bool>(s.listener);
}

void Trace::Write(std::string_view type, Json fields) {
    auto& s = State();
    if (s.file < 0 && !s.listener) return;
    long long frame = 0;
    double time = 0.0;
    if (s.clock) s.clock(frame, time);
    Json line = Json::object();
    line["frame"] = frame;
    line["time"] = time;
    line["type"] = type;
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    }
    if (s.file >= 0) {
        // Built whole first, so the line goes out in one write (unbuffered: on disk at once).
        std::string text = line.dump();
        text.push_back('\n');
        // A trace with a hole would mislead: after a failed write it stops, ending in a cut
        // line at most, and the run goes on.
        if (!WriteAll(s.file, text)) Close();
    }
    if (s.listener) s.listener(line);
}

Trace::Listener Trace::SetListener(Listener listener) {
    auto& s = State();
    std::swap(s.listener, listener);
    return listener;
}

void Trace::SetClock(Clock clock) { State().clock = std::move(clock); }

}  // namespace Engine
