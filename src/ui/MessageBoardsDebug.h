#pragma once
// The debug console's message boards: "UI" / "Show <board>" for each message-board id of
// UIPanels, showing that board through the UI manager (made when first chosen). Main thread
// only.

#include <string_view>

namespace DI {
class Container;
}
namespace Engine {
class DebugOptions;
}

class MessageBoardsDebug {
public:
    static constexpr std::string_view Category = "UI";

    // `container` resolves the UI manager and must outlive the actions.
    static void Install(DI::Container& container, Engine::DebugOptions& options);
};
