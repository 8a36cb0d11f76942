#pragma once
// An analytics event: a name and parameters kept in the order they were added.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Zarvo::Core::Analytics {

// A boxed parameter value; monostate is an absent (null) value.
using AnalyticsValue = std::variant<std::monostate, int, double, std::string, bool>;

std::string ToString(const AnalyticsValue& value);

// Parameter name -> value, iterated in insertion order.
class Parameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    // Sets the value, overwriting one already there (fillers do this).
    void Set(const std::string& name, AnalyticsValue value);
    // Adds a new entry; false, changing nothing, when the name is already present.
    bool Add(const std::string& name, AnalyticsValue value);
    const AnalyticsValue* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    friend bool operator==(const Parameters&, const Parameters&) = default;

private:
    std::vector<Entry> m_entries;
};

// Copies share one parameter map, as the event travels by value through the senders and
// default parameters added by one entry point stay on it.
class AnalyticsEvent {
public:
    explicit AnalyticsEvent(std::string name);

    const std::string& Name() const { return m_name; }
    const Parameters& GetParameters() const { return *m_parameters; }
    Parameters& GetParameters() { return *m_parameters; }

    // Chains. A name already present is refused with an error in the log; the first value stays.
    AnalyticsEvent& AddParameter(const std::string& parameterName, AnalyticsValue value);

    // name ("key": "value", ...) — the form of the analytics log lines.
    std::string ToString() const;

private:
    std::string m_name;
    std::shared_ptr<Parameters> m_parameters;
};

}  // namespace Zarvo::Core::Analytics
