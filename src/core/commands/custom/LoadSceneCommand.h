#pragma once
// Loads one scene through the scene loader and completes with true on the first scene load
// after the request, whichever scene it reports; with false when the scene is unknown or its
// load fails.
// A pending command keeps itself alive until the load arrives. Main thread only.

#include "core/commands/AbstractCommand.h"
#include "core/commands/custom/SceneLoadingSettings.h"
#include "platform/di/Factory.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>

namespace DI {
class Container;
class SceneLoader;
}  // namespace DI

namespace Zarvo::Core::Commands::custom {

class LoadSceneCommand : public AbstractCommand {
public:
    class Factory;

    void Init(SceneLoadingSettings settings) { m_settings = std::move(settings); }
    void Execute() override;

    std::shared_ptr<DI::SceneLoader> m_sceneLoader;  // injected

protected:
    // Bindings for the new scene's container, made before its installers; none here.
    virtual std::function<void(DI::Container&)> ExtraBindingsFunc() const { return {}; }
    const SceneLoadingSettings& Settings() const { return m_settings; }

private:
    void Finish(bool loaded);

    SceneLoadingSettings m_settings;
    Rx::Subscription m_loaded;
    Rx::Subscription m_failed;
};

class LoadSceneCommand::Factory : public DI::Factory<LoadSceneCommand, SceneLoadingSettings> {};

}  // namespace Zarvo::Core::Commands::custom
