/*
 * Sits in front of another analytics service, tracing each event and then forwarding it. The
 * constructor adds the proxy's own filler to the wrapped service's list, so the proxy keeps no
 * list of its own. Both CustomEvent overloads trace first and forward second. The trace merges the
 * defaults into a separate JSON object, leaving the forwarded event untouched.
 */
#include "core/analytics/ZarvoAnalyticsProxy.h"

#include "core/analytics/DefaultParameters.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/ValueType.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Zarvo::Meta::Modules::Analytics {
namespace {

using namespace Zarvo::Core::Analytics;

// Each alternative keeps its JSON kind: an absent value becomes null, and a bool is written as
// true or false, not as 1 or 0.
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
    // For example, 12 is written as "UA", while Facebook | AppMetrica gives 3, which has no name
    // and is written as the number 3.
    const std::string_view name = AnalyticsTypeName(type);
    if (!name.empty()) return std::string(name);
    return static_cast<std::int32_t>(type);
}

}  // namespace

ZarvoAnalyticsProxy::ZarvoAnalyticsProxy(std::shared_ptr<IAnalytics> analytics) : m_analytics(std::move(analytics)) {
    Engine::Debug::Log("ZarvoAnalyticsProxy");
    // The service must not be null, as it is used here at once. The filler is a static function
    // holding no pointer to the proxy, so it stays valid in the service's list after the proxy is
    // gone.
    m_analytics->ParametersFiller().push_back(&ZarvoAnalyticsProxy::SetDefaultParameters);
}

std::optional<Parameters> ZarvoAnalyticsProxy::SetDefaultParameters(std::optional<Parameters> customEventParams) {
    if (!customEventParams) customEventParams.emplace();
    // Rounded down to whole seconds: 59.9 is reported as 59.
    customEventParams->Set("secs_in_game", static_cast<int>(std::floor(Engine::Time::RealtimeSinceStartup())));
    return customEventParams;
}

void ZarvoAnalyticsProxy::CustomEvent(const std::string& eventName, std::optional<Parameters> parameters,
                                      AnalyticsType analyticsType, bool trackDefaultParams) {
    // Tracing has to come before the move below, which may leave the caller's map emptied.
    Trace(eventName, parameters ? &*parameters : nullptr, analyticsType, trackDefaultParams);
    m_analytics->CustomEvent(eventName, std::move(parameters), analyticsType, trackDefaultParams);
}

void ZarvoAnalyticsProxy::CustomEvent(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType,
                                      bool trackDefaultParams) {
    Trace(analyticsEvent.Name(), &analyticsEvent.GetParameters(), analyticsType, trackDefaultParams);
    m_analytics->CustomEvent(std::move(analyticsEvent), analyticsType, trackDefaultParams);
}

// The event as the service will send it: the caller's parameters, then the default ones
// under names the caller left free.
void ZarvoAnalyticsProxy::Trace(const std::string& name, const Parameters* parameters, AnalyticsType analyticsType,
                                bool trackDefaultParams) {
    if (!Engine::Trace::IsActive()) return;
    Engine::Trace::Json fields = Engine::Trace::Json::object();
    if (parameters != nullptr) {
        for (const auto& [key, value] : *parameters) fields[key] = ToJson(value);
    }
    if (trackDefaultParams) {
        // While tracing, this runs every filler in addition to any run the service makes itself,
        // so a filler must not count on being called once per event.
        if (std::optional<Parameters> defaults = CollectDefaultParameters(m_analytics->ParametersFiller())) {
            for (const auto& [key, value] : *defaults) {
                if (!fields.contains(key)) fields[key] = ToJson(value);
            }
        }
    }
    // Applied to a reference to a polymorphic object, typeid gives the concrete class, so the
    // trace names the bound service and not IAnalytics.
    const IAnalytics& service = *m_analytics;
    Engine::Trace::Write("analytics", {{"name", name},
                                       {"parameters", std::move(fields)},
                                       {"analyticsType", TypeToJson(analyticsType)},
                                       {"trackDefaultParams", trackDefaultParams},
                                       {"implementation", Reflect::ShortName(typeid(service))}});
}

}  // namespace Zarvo::Meta::Modules::Analytics
