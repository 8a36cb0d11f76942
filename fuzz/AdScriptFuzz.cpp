// An ad script's text, parsed; a script that reads has an entry in every list the agent takes from.
#include "platform/data/Debug.h"
#include "platform/sdk/AdScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    std::string error;
    const auto script =
        Sdk::AdScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (script->interstitial.loads.empty() || script->interstitial.shows.empty() || script->rewarded.shows.empty() ||
        script->bannerLoads.empty()) {
        std::abort();
    }
    return 0;
}
