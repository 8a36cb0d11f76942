#pragma once
// The debug console's coins actions: "UI" / "CoinsTestValue" runs the shown coins panel's
// TestValue (ten coins fly into the counter), showing the panel first when it is not shown.
// Main thread only.

namespace DI {
class Container;
}
namespace Engine {
class DebugOptions;
}

namespace Zarvo::Meta::Core::Ui {

class CoinsDebug {
public:
    // `container` resolves the UI manager and must outlive the actions.
    static void Install(DI::Container& container, Engine::DebugOptions& options);
};

}  // namespace Zarvo::Meta::Core::Ui
