#pragma once
// The development aids of the debug console: "Tools" / "TestCrash" ends the process as a
// crash would, one frame after it is chosen, so crash reporting can be tried out. Main
// thread only.

#include "platform/rx/Subscription.h"

#include <memory>
#include <string_view>

namespace DI {
class Container;
}
namespace Engine {
class DebugOptions;
}

class DebugTools {
public:
    static constexpr std::string_view Category = "Tools";
    static constexpr std::string_view TestCrashName = "TestCrash";

    // The start-up step after the first scene has loaded: one DebugTools, injected from
    // `container`, with its actions added to `options`, which keeps it.
    static void Install(DI::Container& container, Engine::DebugOptions& options);

    // Next frame: logs "Test crash" and aborts.
    void TestCrash();

private:
    Rx::Subscription m_crash;
};
