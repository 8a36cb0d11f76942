#pragma once
// Tells the player once a run that progress is not being saved: the preference store did not
// open, or a write failed (a full disk; the store keeps the values and writes them with the
// next write that succeeds). Checked in every frame's Tween step, it waits until a module is
// shown and the boot's loading screen is down, so the player sees it, then shows the
// notification board through the UI manager and writes the trace event "progress_unsaved".
// The store's own log lines say why. Bound once in the project container; main thread only.

#include "platform/di/IInitializable.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <string_view>

namespace DI {
class Container;
}
namespace Zarvo::Meta::Core::Modules {
class ModulesController;
}

namespace Zarvo::Shell {

class UnsavedProgressNotice final : public DI::IInitializable {
public:
    static constexpr std::string_view Term = "Messages/ProgressNotSaved";
    static constexpr std::string_view English = "Your progress can't\nbe saved right now";
    static constexpr float LifeTime = 4.0f;  // seconds the board stays

    void Initialize() override;

    std::shared_ptr<DI::Container> m_container;  // injected: the project-wide container
    std::shared_ptr<Zarvo::Meta::Core::Modules::ModulesController> m_modulesController;  // injected

private:
    void Check();

    Rx::Subscription m_check;
};

}  // namespace Zarvo::Shell
