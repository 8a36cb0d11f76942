/*
 * Turns the text of a debug step into its category, name, value and frame, and later carries the
 * step out on the run's debug options. Parse checks only the form, so it can run before the game
 * exists; Apply looks the entry up among the registered actions and properties and reports a
 * mismatch through error. Whether a value is present decides between the two: without one an
 * action is invoked, with one a property is set.
 */
#include "app/DebugStep.h"

#include "platform/data/DebugOptions.h"
#include "platform/data/Trace.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>

namespace App {
namespace {

// A whole number taking all of `text`.
template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [rest, problem] = std::from_chars(text.data(), end, value);
    // Text left over or a value outside Number's range gives nullopt, so "7x" is refused as a
    // whole.
    if (problem != std::errc() || rest != end) return std::nullopt;
    return value;
}

// The value a property takes from `text`: a whole number, or for a choice its index or name.
std::optional<int> ValueFor(const Engine::DebugOptions::Property& property, std::string_view text, std::string& error) {
    const std::vector<std::string>& choices = property.choices;
    // Names are tried before numbers, so a choice whose name is itself a number is found by that
    // name. With the choices Off, Low and High, both "High" and "2" give 2, and "3" is out of
    // range.
    if (auto named = std::find(choices.begin(), choices.end(), text); named != choices.end()) {
        return static_cast<int>(named - choices.begin());
    }
    const std::optional<int> value = WholeNumber<int>(text);
    if (!value) {
        error = choices.empty() ? fmt::format("'{}' is not a whole number", text)
                                : fmt::format("'{}' is not one of {}", text, fmt::join(choices, ", "));
        return std::nullopt;
    }
    if (!choices.empty() && (*value < 0 || *value >= static_cast<int>(choices.size()))) {
        error = fmt::format("{} is out of range: the choices are 0 to {} ({})", *value, choices.size() - 1,
                            fmt::join(choices, ", "));
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<DebugStep> DebugStep::Parse(std::string_view text, std::string& error) {
    // The last '@' splits off the frame, so a value may hold one: in "A/B=x@y@12" the frame is 12
    // and the value x@y.
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos) {
        error = "needs the frame: Category/Name[=value]@FRAME";
        return std::nullopt;
    }
    DebugStep step;
    const std::optional<long long> frame = WholeNumber<long long>(text.substr(at + 1));
    if (!frame || *frame < 1) {
        error = fmt::format("the frame must be a whole number from 1, not '{}'", text.substr(at + 1));
        return std::nullopt;
    }
    step.frame = *frame;
    std::string_view entry = text.substr(0, at);
    // The value is cut off at the first '=' before the slash is looked for, so a value may hold
    // '=' or '/' without being mistaken for part of the name.
    if (const std::size_t equals = entry.find('='); equals != std::string_view::npos) {
        if (equals + 1 == entry.size()) {
            error = "needs a value after '='";
            return std::nullopt;
        }
        step.value = std::string(entry.substr(equals + 1));
        entry = entry.substr(0, equals);
    }
    const std::size_t slash = entry.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == entry.size()) {
        error = fmt::format("'{}' must name a category and an entry: Category/Name", entry);
        return std::nullopt;
    }
    step.category = std::string(entry.substr(0, slash));
    step.name = std::string(entry.substr(slash + 1));
    return step;
}

bool DebugStep::Apply(const Engine::DebugOptions& options, std::string& error) const {
    auto same = [this](const auto& e) { return e.category == category && e.name == name; };
    const auto& actions = options.Actions();
    const auto& properties = options.Properties();
    const auto property = std::find_if(properties.begin(), properties.end(), same);
    const bool isAction = std::any_of(actions.begin(), actions.end(), same);
    const std::string entry = category + "/" + name;
    bool ok = false;
    if (!value) {
        // Invoke is reached only for a registered action; otherwise a property of that name gets
        // the hint that it needs a value.
        ok = isAction && options.Invoke(category, name);
        if (!ok) {
            error = property != properties.end()
                        ? fmt::format("'{}' is a property: give it a value ({}=VALUE)", entry, entry)
                        : fmt::format("no debug action '{}'", entry);
        }
    } else if (property == properties.end()) {
        error = isAction ? fmt::format("'{}' is an action: it takes no value", entry)
                         : fmt::format("no debug property '{}'", entry);
    } else if (const std::optional<int> number = ValueFor(*property, *value, error)) {
        ok = options.Set(category, name, *number);
        if (!ok) error = fmt::format("'{}' cannot be set", entry);
    } else {
        // ValueFor has put its reason in error; the entry's name goes in front of it.
        error = fmt::format("'{}': {}", entry, error);
    }
    Engine::Trace::Write("debug", {{"category", category},
                                   {"name", name},
                                   {"value", value ? Engine::Trace::Json(*value) : Engine::Trace::Json()},
                                   {"ok", ok}});
    return ok;
}

}  // namespace App
