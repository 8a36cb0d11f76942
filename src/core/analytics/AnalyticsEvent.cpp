/*
 * Holds event parameters as an ordered list of pairs and turns events into log text. Names stay
 * unique because Set and Add both search the list before appending; they differ only in what
 * happens to a name already there.
 */
#include "core/analytics/AnalyticsEvent.h"

#include "platform/data/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zarvo::Core::Analytics {

std::string ToString(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int v) const { return std::to_string(v); }
        // fmt writes the shortest digits that read back as the same value: 0.1 gives "0.1", where
        // std::to_string would give "0.100000".
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

void Parameters::Set(const std::string& name, AnalyticsValue value) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it != m_entries.end()) {
        // An overwritten entry keeps its place in the order.
        it->second = std::move(value);
        return;
    }
    m_entries.emplace_back(name, std::move(value));
}

bool Parameters::Add(const std::string& name, AnalyticsValue value) {
    if (Contains(name)) {
        return false;
    }
    m_entries.emplace_back(name, std::move(value));
    return true;
}

const AnalyticsValue* Parameters::Find(const std::string& name) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == name; });
    // The pointer refers into the vector, so adding another entry may invalidate it.
    return it == m_entries.end() ? nullptr : &it->second;
}

AnalyticsEvent::AnalyticsEvent(std::string name)
    : m_name(std::move(name)), m_parameters(std::make_shared<Parameters>()) {}

AnalyticsEvent& AnalyticsEvent::AddParameter(const std::string& parameterName, AnalyticsValue value) {
    if (!m_parameters->Add(parameterName, std::move(value))) {
        Engine::Debug::LogError("AnalyticsEvent \"{}\": parameter \"{}\" is already present", m_name, parameterName);
    }
    return *this;
}

std::string AnalyticsEvent::ToString() const {
    std::string text = m_name + " (";
    for (const auto& [name, value] : *m_parameters) {
        text += "\"" + name + "\": \"" + Analytics::ToString(value) + "\", ";
    }
    if (!m_parameters->Empty()) {
        // Removes the ", " after the last pair. With no parameters the last two characters are the
        // " (" itself, so cutting them would turn "name ()" into "name)".
        text.resize(text.size() - 2);
    }
    return text + ")";
}

}  // namespace Zarvo::Core::Analytics
