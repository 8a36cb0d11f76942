#pragma once
// One `--debug "Category/Name[=value]@FRAME"`: a debug action invoked, or a debug property
// set, in a frame of the run, through the run's Engine::DebugOptions. The text is checked
// when the command line is read; whether the entry exists is known only at its frame (the
// game registers its entries as its scenes load).

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class DebugOptions;
}

namespace App {

struct DebugStep {
    std::string category;
    std::string name;
    std::optional<std::string> value;  // none: invoke the action
    long long frame = 0;               // from 1, as the runtime counts

    // Nullopt, with `error` saying what is wrong, when `text` is not of the form above.
    static std::optional<DebugStep> Parse(std::string_view text, std::string& error);

    // Invokes the action, or sets the property to the value: a whole number, or for a choice
    // its index or its name. False, with `error` naming the entry, when there is no such
    // entry or the value does not fit it. Traces "debug" either way.
    bool Apply(const Engine::DebugOptions& options, std::string& error) const;
};

}  // namespace App
