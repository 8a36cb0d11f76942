#pragma once
// The headless input backend: plays a JSON script of timed pointer and key events.
//
//   { "schema": 1, "events": [
//       { "frame": 10, "type": "down", "x": 540, "y": 960 },
//       { "time": 0.5, "type": "move", "x": 560, "y": 900 },
//       { "frame": 40, "type": "up",   "x": 560, "y": 900 },
//       { "frame": 50, "type": "key_down", "key": "V" },
//       { "frame": 51, "type": "key_up",   "key": "V" },
//       { "frame": 60, "type": "pause" },
//       { "frame": 90, "type": "resume" } ] }
//
// "pause" and "resume" send the application to the background and back, as minimising the
// window does (Application::SetPaused; one that changes nothing raises nothing).
// An event is timed by "frame" (delivered at the start of that frame, counting from 1) or
// by "time" (real seconds since start; delivered in the first frame that reached it).
// Events are delivered in file order and must not go back in time. Positions are screen
// pixels with the origin at the bottom left.

#include "platform/data/BoundedRead.h"
#include "platform/engine/scene/Input.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InputScript : public InputBackend {
public:
    struct TimedEvent {
        long long frame = -1;  // -1 when timed by seconds
        double time = 0.0;
        InputEvent event;
    };

    // The most a script may hold: a ten-minute session with an event every frame takes a few
    // megabytes.
    static constexpr FileLimit kFileLimit{std::size_t{16} << 20, "an input script"};

    // nullptr with a message naming the file and the event when the script is malformed.
    static std::unique_ptr<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<InputScript> Parse(std::string_view text, std::string_view displayName, std::string& error);
    explicit InputScript(std::vector<TimedEvent> events) : m_events(std::move(events)) {}

    void Poll(long long frame, double realtime, std::vector<InputEvent>& out) override;
    bool Finished() const override { return m_next >= m_events.size(); }
    std::size_t EventCount() const { return m_events.size(); }

private:
    std::vector<TimedEvent> m_events;
    std::size_t m_next = 0;
};

}  // namespace Engine
