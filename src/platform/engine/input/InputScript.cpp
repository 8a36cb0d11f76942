/*
 * Turns a JSON script into a list of timed input events and plays them back as the run advances.
 * Load reads the file under a size limit and passes the text to Parse, which checks each entry
 * with ParseEvent and refuses the whole script at the first problem. Poll then walks the finished
 * list with m_next, which only moves forward, so an event is delivered once. A negative frame
 * marks an event timed by seconds; Parse and Poll both rely on that.
 */
#include "platform/engine/input/InputScript.h"

#include "platform/data/JsonSyntax.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

using Json = nlohmann::json;

// Fills `out` step by step, so on failure it may be partly written; Parse discards it then. Each
// key is tested with contains before it is read, because indexing a const JSON object with a
// missing key is undefined.
bool ParseEvent(const Json& e, InputScript::TimedEvent& out, std::string& problem) {
    if (!e.is_object()) {
        problem = "expected an object";
        return false;
    }
    bool hasFrame = e.contains("frame");
    bool hasTime = e.contains("time");
    // Equal flags mean that both keys are present or neither is.
    if (hasFrame == hasTime) {
        problem = "needs exactly one of \"frame\" and \"time\"";
        return false;
    }
    if (hasFrame) {
        const Json& frame = e["frame"];
        // A value above the long long maximum is stored as unsigned and would turn negative when
        // converted, so it is caught before the signed read. A number written as 10.0 is a float
        // to the JSON library and is refused too.
        const bool beyond = frame.is_number_unsigned() &&
                            frame.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        if (!frame.is_number_integer() || beyond || frame.get<long long>() < 1) {
            problem = "\"frame\" must be a whole number from 1";
            return false;
        }
        out.frame = e["frame"].get<long long>();
    } else {
        if (!e["time"].is_number() || e["time"].get<double>() < 0.0) {
            problem = "\"time\" must be a number of seconds from 0";
            return false;
        }
        out.time = e["time"].get<double>();
    }
    if (!e.contains("type") || !e["type"].is_string()) {
        problem = "needs a \"type\": down, move, up, key_down, key_up, pause or resume";
        return false;
    }
    const std::string type = e["type"].get<std::string>();
    if (type == "down" || type == "move" || type == "up") {
        if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number()) {
            problem = "a pointer event needs numbers \"x\" and \"y\"";
            return false;
        }
        for (const char* axis : {"x", "y"}) {
            // The comparison is made in double because converting a value outside float's range is
            // undefined.
            if (std::abs(e[axis].get<double>()) > std::numeric_limits<float>::max()) {
                problem = fmt::format("\"{}\" is {}, beyond the range of a screen position", axis, e[axis].dump());
                return false;
            }
        }
        out.event.type = type == "down"   ? InputEvent::Type::PointerDown
                         : type == "move" ? InputEvent::Type::PointerMove
                                          : InputEvent::Type::PointerUp;
        out.event.position = Vector2(e["x"].get<float>(), e["y"].get<float>());
        return true;
    }
    if (type == "key_down" || type == "key_up") {
        if (!e.contains("key") || !e["key"].is_string()) {
            problem = "a key event needs a \"key\" name such as \"V\" or \"Space\"";
            return false;
        }
        auto key = KeyFromName(e["key"].get<std::string>());
        if (!key) {
            problem = fmt::format("unknown key \"{}\"", e["key"].get<std::string>());
            return false;
        }
        out.event.type = type == "key_down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        out.event.key = *key;
        return true;
    }
    if (type == "pause" || type == "resume") {
        out.event.type = type == "pause" ? InputEvent::Type::Pause : InputEvent::Type::Resume;
        return true;
    }
    problem = fmt::format("unknown type \"{}\"", type);
    return false;
}

}  // namespace

std::unique_ptr<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadBounded(file, file.string(), kFileLimit, text, error)) return nullptr;
    return Parse(text, file.string(), error);
}

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string_view displayName,
                                                std::string& error) {
    Json json;
    if (std::string problem; !ParseJson(text, json, problem)) {
        error = fmt::format("{}: {}", displayName, problem);
        return nullptr;
    }
    // A bare array is accepted as well as an object with "events". The pointer refers into `json`,
    // which stays alive for the whole loop, so the list is not copied.
    const Json* list = &json;
    if (json.is_object()) {
        if (!json.contains("events") || !json["events"].is_array()) {
            error = fmt::format("{}: expected an \"events\" list", displayName);
            return nullptr;
        }
        list = &json["events"];
    } else if (!json.is_array()) {
        error = fmt::format("{}: expected an object with an \"events\" list", displayName);
        return nullptr;
    }
    std::vector<TimedEvent> events;
    for (std::size_t i = 0; i < list->size(); ++i) {
        TimedEvent e;
        std::string problem;
        if (!ParseEvent((*list)[i], e, problem)) {
            error = fmt::format("{}: event {}: {}", displayName, i, problem);
            return nullptr;
        }
        // Frames and seconds cannot be compared before the run; each kind must keep its own order.
        for (std::size_t j = events.size(); j-- > 0;) {
            const TimedEvent& prev = events[j];
            // Skips back to the latest event of the same kind. One comparison with it is enough,
            // since the earlier ones were checked when they were added. For frame 10, time 0.5,
            // frame 5, the last entry passes over the time event, meets frame 10 and is refused;
            // equal times are accepted.
            if ((prev.frame < 0) != (e.frame < 0)) continue;
            if (e.frame >= 0 ? e.frame < prev.frame : e.time < prev.time) {
                error = fmt::format("{}: event {}: goes back in time; events must be in time order", displayName, i);
                return nullptr;
            }
            break;
        }
        events.push_back(e);
    }
    return std::make_unique<InputScript>(std::move(events));
}

// Appends to `out` without clearing it, and may deliver several events in one call.
void InputScript::Poll(long long frame, double realtime, std::vector<InputEvent>& out) {
    // In file order: an event that is not due yet holds back the ones after it.
    while (m_next < m_events.size()) {
        const TimedEvent& e = m_events[m_next];
        // Using <= rather than equality still delivers an event if its exact frame was never
        // polled. The small tolerance covers a clock built from rounded sums: ten additions of 0.1
        // in double fall just short of 1.0, yet an event at 1.0 is due.
        bool due = e.frame >= 0 ? e.frame <= frame : e.time <= realtime + 1e-9;
        // With frame 40 followed by time 0.5, a poll at frame 30 and 0.6 seconds delivers neither.
        if (!due) break;
        out.push_back(e.event);
        ++m_next;
    }
}

}  // namespace Engine
