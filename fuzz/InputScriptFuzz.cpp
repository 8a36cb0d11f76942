// An input script's text, parsed and then played to its end in one poll.
#include "platform/data/Debug.h"
#include "platform/engine/input/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    std::string error;
    auto script = Engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                             "fuzz.json", error);
    if (!script) return 0;
    std::vector<Engine::InputEvent> events;
    script->Poll(std::numeric_limits<long long>::max(), std::numeric_limits<double>::infinity(), events);
    // Every event a script holds is delivered by the time both clocks are at their end.
    if (events.size() != script->EventCount() || !script->Finished()) std::abort();
    return 0;
}
