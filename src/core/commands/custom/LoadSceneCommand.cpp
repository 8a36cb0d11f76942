#include "core/commands/custom/LoadSceneCommand.h"

#include "platform/di/SceneLoader.h"
#include "platform/engine/data/Debug.h"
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
    // The subscription holds the command until the load arrives; ending it lets go.
    m_loaded = Engine::Runtime::Current().OnSceneLoaded([self = KeepAlive()](Engine::Scene&) {
        auto& command = static_cast<LoadSceneCommand&>(*self);
        command.m_loaded.Dispose();
        command.OnCompleted(true);
    });
    if (!m_sceneLoader->LoadScene(m_settings.m_name, m_settings.m_mode, ExtraBindingsFunc())) {
        m_loaded.Dispose();
        OnCompleted(false);
    }
}

}  // namespace Zarvo::Core::Commands::custom
