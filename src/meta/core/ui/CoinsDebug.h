#pragma once
// The debug console's coins actions, each showing the coins panel first when it is not shown:
// "UI" / "CoinsTestValue" runs the panel's TestValue (ten coins fly into the counter);
// "UI" / "FlyItemsToCoins" copies the resource template FlyItemsToCoins, a fly-items spawner,
// and plays it from the level's vessel to the counter as the main camera sees them; the
// spawner goes once its last item has arrived. Main thread only.

namespace DI {
class Container;
}
namespace Engine {
class DebugOptions;
}

namespace Zarvo::Meta::Core::Ui {

class CoinsDebug {
public:
    static constexpr const char* SpawnerResource = "FlyItemsToCoins";

    // `container` resolves the UI manager and must outlive the actions.
    static void Install(DI::Container& container, Engine::DebugOptions& options);
};

}  // namespace Zarvo::Meta::Core::Ui
