#pragma once
// One analytics service's delivery: events handed over here reach the service's collector
// once each, whatever the network does meanwhile. Main thread only; Track never waits on
// the network.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Sdk {

// monostate is an absent (null) value.
using EventValue = std::variant<std::monostate, int, double, std::string, bool>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

class IEventCollector {
public:
    virtual ~IEventCollector() = default;
    virtual void Track(std::string_view name, const EventParameters& parameters) = 0;
};

}  // namespace Sdk
