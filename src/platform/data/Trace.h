#pragma once
// The trace: JSON Lines, one event per line, each with "frame", "time" (scaled game
// time) and "type". Main thread only. Writing with no file open and no listener does
// nothing, so callers never check first.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Trace {
public:
    using Json = nlohmann::json;

    // Opens (truncates) the trace file. False with a reason when it cannot be created. Each
    // event is built whole and handed to the file in one write as it is written, so a killed
    // run leaves every event before the last one whole, each on its line. The last may be cut
    // short: the kernel may stop a write at a page boundary when the process is killed. A
    // reader of a killed run's trace drops a last line without its newline. A write the file
    // does not take (a full disk) closes it, so a trace never has a hole.
    static bool Open(const std::filesystem::path& file, std::string& error);
    static void Close();  // closes the file (every event is on disk already); safe when nothing is open

    // One event; `fields` must be a JSON object (or null for none).
    static void Write(std::string_view type, Json fields = Json::object());

    // True when a file or a listener would receive events (lets callers skip building them).
    static bool IsActive();

    // Tests observe events without a file. Returns the previous listener.
    using Listener = std::function<void(const Json&)>;
    static Listener SetListener(Listener listener);

    // The runtime tells the trace the current frame and game time.
    using Clock = std::function<void(long long& frame, double& time)>;
    static void SetClock(Clock clock);
};

}  // namespace Engine
