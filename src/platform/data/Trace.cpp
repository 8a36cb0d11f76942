#include "platform/data/Trace.h"

#include <fstream>

namespace Engine {
namespace {

struct TraceState {
    std::ofstream file;
    Trace::Listener listener;
    Trace::Clock clock;
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

bool Trace::Open(const std::filesystem::path& file, std::string& error) {
    auto& s = State();
    s.file.close();
    // Unbuffered, each event one write: a killed run's trace ends on a whole line.
    s.file.rdbuf()->pubsetbuf(nullptr, 0);
    s.file.open(file, std::ios::out | std::ios::trunc);
    if (!s.file) {
        error = "cannot write the trace file " + file.string();
        return false;
    }
    return true;
}

void Trace::Close() {
    auto& s = State();
    if (s.file.is_open()) {
        s.file.flush();
        s.file.close();
    }
}

bool Trace::IsActive() {
    auto& s = State();
    return s.file.is_open() || static_cast<bool>(s.listener);
}

void Trace::Write(std::string_view type, Json fields) {
    auto& s = State();
    if (!s.file.is_open() && !s.listener) return;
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
    if (s.file.is_open()) {
        std::string text = line.dump();
        text.push_back('\n');
        s.file.write(text.data(), static_cast<std::streamsize>(text.size()));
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
