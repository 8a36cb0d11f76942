#pragma once
// Contexts own a container and the installers that fill it. Main thread only.
//
//   DI::ProjectContext project;                        // the project-wide container
//   project.AddPreInstall([](DI::Context& c) { c.AddInstaller(std::make_shared<ModulesInstaller>()); });
//   project.AddInstaller(std::make_shared<CoreInstaller>());
//   project.AddInstaller(*configAsset);                // a ScriptableObjectInstaller
//   project.Install();
//   DI::SceneContext scene(project, Engine::SceneManager::GetActiveScene());
//   scene.AddInstaller(*levelInstallerComponent);      // a MonoInstaller
//   scene.Install();                                   // also injects every object of the scene
//
// Install runs, once: the pre-install hooks (which may add installers), the installers in
// list order, then Container::Start: NonLazy bindings, queued injection (the context's own
// objects included), and Initialize. Destroying a context disposes its services; a parent
// context must outlive its children.

#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/object/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace DI {

class Context {
public:
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Container& GetContainer() const { return *m_container; }

    void AddInstaller(std::shared_ptr<Installer> installer);
    // Engine-object installers are held by handle; one destroyed before Install is skipped with an error.
    void AddInstaller(ScriptableObjectInstaller& asset);
    void AddInstaller(MonoInstaller& component);
    void AddPreInstall(std::function<void(Context&)> hook);

    void Install();
    bool IsInstalled() const { return m_installed; }
    // Ticks the container's ITickable services; the owner calls it once a frame.
    void Tick() { m_container->Tick(); }

protected:
    explicit Context(std::unique_ptr<Container> container) : m_container(std::move(container)) {}
    // Queues the objects this context injects; runs after the installers.
    virtual void QueueOwnObjects() {}

private:
    struct Entry {
        std::shared_ptr<Installer> owned;
        Engine::Handle<Engine::Object> object;
        Installer* installer = nullptr;
    };

    std::unique_ptr<Container> m_container;
    std::vector<Entry> m_installers;
    std::vector<std::function<void(Context&)>> m_preInstall;
    bool m_installed = false;
};

class ProjectContext final : public Context {
public:
    ProjectContext() : Context(std::make_unique<Container>()) {}
};

// A child of `parent` for one loaded scene; injects every object in it.
class SceneContext final : public Context {
public:
    SceneContext(Context& parent, Engine::Scene& scene);

private:
    void QueueOwnObjects() override;
    Engine::Scene* m_scene;  // valid while the scene is loaded
};

// A child of `parent` for one object (a copy of a template); injects its hierarchy.
class GameObjectContext final : public Context {
public:
    GameObjectContext(Context& parent, Engine::GameObject& root);

private:
    void QueueOwnObjects() override;
    Engine::Handle<Engine::GameObject> m_root;
};

}  // namespace DI
