/*
 * Subscribes to the runtime's load events, asks the scene loader for the scene, and ends through
 * Finish whichever way the request turns out.
 */
#include "core/commands/custom/LoadSceneCommand.h"

#include "platform/data/Debug.h"
#include "platform/di/SceneLoader.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Commands::custom {
namespace {

const bool registered =
    Reflect::Register<LoadSceneCommand>("LoadSceneCommand").Inject("m_sceneLoader", &LoadSceneCommand::m_sceneLoader);

}  // namespace

void LoadSceneCommand::Execute() {
    if (!m_sceneLoader) {
        Engine::Debug::LogError("LoadSceneCommand for '{}': no scene loader is bound", m_settings.m_name);
        OnCompleted(false);
        return;
    }
    // The subscriptions hold the command until the load arrives or fails; ending them lets go.
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // Both subscriptions are made before LoadScene is called, so an event raised during that call
    // is not missed.
    m_loaded = runtime.OnSceneLoaded([self = KeepAlive()](Engine::Scene&) {
        static_cast<LoadSceneCommand&>(*self).Finish(true);
    });
    m_failed = runtime.OnSceneLoadFailed([self = KeepAlive()](const std::string& name, const std::string&) {
        auto& command = static_cast<LoadSceneCommand&>(*self);
        // Failures of other scenes are ignored; only the requested name ends the wait.
        if (name == command.m_settings.m_name) command.Finish(false);
    });
    if (!m_sceneLoader->LoadScene(m_settings.m_name, m_settings.m_mode, ExtraBindingsFunc())) Finish(false);
}

void LoadSceneCommand::Finish(bool loaded) {
    // Disposing the subscriptions releases the references their callbacks hold, perhaps the last
    // ones, so this one keeps the command alive through OnCompleted.
    const auto keep = KeepAlive();
    m_loaded.Dispose();
    m_failed.Dispose();
    OnCompleted(loaded);
}

}  // namespace Zarvo::Core::Commands::custom
