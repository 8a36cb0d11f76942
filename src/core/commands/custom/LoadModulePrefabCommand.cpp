/*
 * Requests the template through the asset loader and finishes in the load callback, which has the
 * container make the copy and marks it to outlive scene changes. A missing dependency, a failed
 * load or a null copy completes the command with false.
 */
#include "core/commands/custom/LoadModulePrefabCommand.h"

#include "platform/assets/AddressableLoader.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Commands::custom {
namespace {

const bool registered = Reflect::Register<LoadModulePrefabCommand>("LoadModulePrefabCommand")
                            .Inject("m_loader", &LoadModulePrefabCommand::m_loader)
                            .Inject("m_container", &LoadModulePrefabCommand::m_container);

}  // namespace

void LoadModulePrefabCommand::Execute() {
    if (!m_loader || !m_container) {
        Engine::Debug::LogError("LoadModulePrefabCommand for {}: no asset loader or container is bound",
                                m_reference.m_AssetGUID);
        OnCompleted(false);
        return;
    }
    // The callback's self is the reference that holds the command while it waits. It is
    // dereferenced without a check, so the command must be owned by a std::shared_ptr.
    m_loader->LoadAssetAsync<Engine::Prefab>(m_reference).Completed(
        [self = KeepAlive()](const Assets::AsyncOperationHandle<Engine::Prefab>& handle) {
            auto& command = static_cast<LoadModulePrefabCommand&>(*self);
            Engine::Prefab* prefab = handle.Result();
            if (prefab == nullptr) {
                Engine::Debug::LogError("The module template {} does not load: {}", command.m_reference.m_AssetGUID,
                                        handle.Error());
                command.OnCompleted(false);
                return;
            }
            Engine::GameObject* copy = command.m_container->InstantiatePrefab(prefab->Root());
            // Done before completion is raised, so a listener that loads another scene at once
            // does not take the copy down with the old one.
            if (copy != nullptr) Engine::Runtime::Current().DontDestroyOnLoad(*copy);
            command.OnCompleted(copy != nullptr);
        });
}

}  // namespace Zarvo::Core::Commands::custom
