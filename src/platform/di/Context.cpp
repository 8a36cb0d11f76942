#include "platform/di/Context.h"

#include "platform/engine/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/reflect/TypeRegistry.h"

namespace DI {

void Context::AddInstaller(std::shared_ptr<Installer> installer) {
    Installer* raw = installer.get();
    m_installers.push_back({std::move(installer), {}, raw});
}

void Context::AddInstaller(ScriptableObjectInstaller& asset) { m_installers.push_back({nullptr, &asset, &asset}); }

void Context::AddInstaller(MonoInstaller& component) { m_installers.push_back({nullptr, &component, &component}); }

void Context::AddPreInstall(std::function<void(Context&)> hook) { m_preInstall.push_back(std::move(hook)); }

void Context::Install() {
    if (m_installed) {
        Engine::Debug::LogWarning("Context::Install called twice; the second call does nothing");
        return;
    }
    m_installed = true;
    // Index walks: hooks add installers, and may add hooks.
    for (std::size_t i = 0; i < m_preInstall.size(); ++i) m_preInstall[i](*this);
    for (std::size_t i = 0; i < m_installers.size(); ++i) {
        Entry entry = m_installers[i];
        if (entry.owned) {
            const Reflect::TypeInfo* type = Reflect::Registry::Get().Find(typeid(*entry.installer));
            if (type != nullptr) m_container->Inject(dynamic_cast<void*>(entry.installer), *type);
        } else if (Engine::Object* object = entry.object.Get()) {
            m_container->Inject(*object);
        } else {
            Engine::Debug::LogError("Installer {} of the context was destroyed before Install; skipped", i);
            continue;
        }
        entry.installer->InstallBindings(*m_container);
    }
    QueueOwnObjects();
    m_container->Start();
}

SceneContext::SceneContext(Context& parent, Engine::Scene& scene)
    : Context(parent.GetContainer().CreateSubContainer()), m_scene(&scene) {}

void SceneContext::QueueOwnObjects() {
    for (Engine::GameObject* root : m_scene->GetRootGameObjects()) GetContainer().QueueForInject(*root);
}

GameObjectContext::GameObjectContext(Context& parent, Engine::GameObject& root)
    : Context(parent.GetContainer().CreateSubContainer()), m_root(&root) {}

void GameObjectContext::QueueOwnObjects() {
    if (Engine::GameObject* root = m_root.Get()) GetContainer().QueueForInject(*root);
}

}  // namespace DI
