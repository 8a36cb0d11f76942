/*
 * Turns an analytics event into one trace record. The overload that takes a name and a map builds
 * an AnalyticsEvent and hands it to the other overload, so both share one path. That path adds the
 * default parameters from the filler list, converts each value to JSON and writes the record.
 */
#include "gameplay/standins/AnalyticsStandIn.h"

#include "platform/engine/data/Trace.h"

#include <cstdint>

namespace Zarvo::Core::Analytics {
namespace {

// The visitor keeps the held type, so an int stays a number and a bool stays true or false;
// monostate becomes null. A new alternative in AnalyticsValue needs its own overload here, or it
// fails to compile or is converted to one of these types.
Engine::Trace::Json ToJson(const AnalyticsValue& value) {
    struct Visitor {
        Engine::Trace::Json operator()(std::monostate) const { return nullptr; }
        Engine::Trace::Json operator()(int v) const { return v; }
        Engine::Trace::Json operator()(double v) const { return v; }
        Engine::Trace::Json operator()(const std::string& v) const { return v; }
        Engine::Trace::Json operator()(bool v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// The name of a named value ("Default"), else the number, so a set of flags still reads.
Engine::Trace::Json TypeToJson(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Facebook: return "Facebook";
        case AnalyticsType::AppMetrica: return "AppMetrica";
        case AnalyticsType::Firebase: return "Firebase";
        case AnalyticsType::Appsflyer: return "Appsflyer";
        case AnalyticsType::Amplitude: return "Amplitude";
        case AnalyticsType::UA: return "UA";
        case AnalyticsType::Default: return "Default";
        case AnalyticsType::All: return "All";
    }
    return static_cast<std::int32_t>(type);
}

}  // namespace

void AnalyticsStandIn::CustomEvent(const std::string& eventName, std::optional<Parameters> parameters,
                                   AnalyticsType analyticsType, bool trackDefaultParams) {
    AnalyticsEvent event(eventName);
    // Without a map the event is still written, with whatever the defaults add.
    if (parameters) {
        for (const auto& [name, value] : *parameters) event.AddParameter(name, value);
    }
    CustomEvent(std::move(event), analyticsType, trackDefaultParams);
}

void AnalyticsStandIn::CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType,
                                   bool trackDefaultParams) {
    if (trackDefaultParams) {
        // Starts as an empty map, not an empty optional, so the first filler has something to add
        // to. A filler may itself return an empty optional, which the next one then receives.
        std::optional<Parameters> defaults = Parameters{};
        // By index: a filler may append another filler.
        for (std::size_t i = 0; i < m_fillers.size(); ++i) {
            // An empty function is skipped and the result so far is kept.
            if (m_fillers[i]) defaults = m_fillers[i](std::move(defaults));
        }
        // Empty when the last filler that ran returned no map; the event then keeps just the
        // caller's parameters, and what earlier fillers added is lost.
        if (defaults) {
            for (const auto& [name, value] : *defaults) analyticsEvent.AddParameter(name, value);
        }
    }
    // Created as an object so that an event without parameters is written as {} and not as null.
    Engine::Trace::Json parameters = Engine::Trace::Json::object();
    for (const auto& [name, value] : analyticsEvent.GetParameters()) parameters[name] = ToJson(value);
    Engine::Trace::Write("analytics", {{"name", analyticsEvent.Name()},
                                       {"parameters", std::move(parameters)},
                                       {"analyticsType", TypeToJson(analyticsType)},
                                       {"trackDefaultParams", trackDefaultParams}});
}

}  // namespace Zarvo::Core::Analytics
