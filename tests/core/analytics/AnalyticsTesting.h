#pragma once
// A collector that keeps what each SDK hands it, for the analytics tests.

#include "platform/sdk/IEventCollector.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AnalyticsTesting {

class RecordingCollector final : public Sdk::IEventCollector {
public:
    struct Tracked {
        std::string name;
        Sdk::EventParameters parameters;
    };

    void Track(std::string_view name, const Sdk::EventParameters& parameters) override {
        m_tracked.push_back({std::string(name), parameters});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Tracked& t : m_tracked) names.push_back(t.name);
        return names;
    }

    std::vector<Tracked> m_tracked;
};

}  // namespace AnalyticsTesting
