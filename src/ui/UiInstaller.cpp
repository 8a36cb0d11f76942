/*
 * Makes the template field known to reflection, then binds a factory that the container calls on
 * the first request.
 */
#include "ui/UiInstaller.h"

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"

namespace {

const bool registered = Reflect::Register<UiInstaller>("UiInstaller").Field("_uiManagerPrefab", &UiInstaller::_uiManagerPrefab);

}  // namespace

void UiInstaller::InstallBindings(DI::Container& container) {
    // The factory runs after this method has returned, so it captures a copy of the template
    // handle and a handle to the installer instead of a raw this. If the installer no longer
    // resolves by then, the parent passed on is null.
    container.Bind<UIManager>()
        .FromMethod([prefab = _uiManagerPrefab, self = Engine::Handle<UiInstaller>(this)](DI::Container& c) {
            const Engine::GameObject* source = prefab.Get();
            if (source == nullptr) {
                Engine::Debug::LogError("The UI installer has no UI manager template");
                return std::shared_ptr<UIManager>();
            }
            Engine::Transform* parent = self.Get() != nullptr ? &self->GetGameObject().GetTransform() : nullptr;
            UIManager* manager = c.InstantiatePrefabForComponent<UIManager>(*source, parent);
            // The manager belongs to its object, not to the container.
            return std::shared_ptr<UIManager>(std::shared_ptr<void>(), manager);
        })
        .AsSingle();
}
