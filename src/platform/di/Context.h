#pragma once
// Contexts own a container and the installers that fill it. Main thread only.
//
//   DI::ProjectContext project;                        // the project-wide container
//   project.AddPreInstall([](DI::Context& c) { c.AddInstaller(std::make_shared<ModulesInstaller>()); });
//   project.AddInstaller(std::make_shared<CoreInstaller>());
//   project.AddInstaller(*configAsset);                // a ScriptableObjectInstaller
//   project.Install();
//
// Scenes and object copies get theirs as components, children of a given container (scenes
// through a SceneLoader, SceneLoader.h):
//   auto* ctx = container.InstantiatePrefabForComponent<DI::GameObjectContext>(prefab, parent);
//
// Install runs, once: the pre-install hooks (which may add installers), the extra bindings,
// the installers in list order, then the MonoInstaller components in the context's own
// objects (depth first), then Container::Start: NonLazy bindings, injection of the context's
// own objects, and Initialize. Every context binds DI::Context and DI::Container to itself
// and its container, so what it injects can reach them. A scene's context owns the scene's
// objects except those under an object context, which owns its object and what is below.
// A context disposes its services when its scene unloads or its object is destroyed (the
// component's OnDestroy), else when the context is destroyed; a parent must outlive its
// children.

#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Scene.h"
#include "platform/object/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace DI {

class Context {
public:
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Valid from Install on (for a ProjectContext, from construction).
    Container& GetContainer() const { return *m_container; }
    bool HasContainer() const { return m_container != nullptr; }

    void AddInstaller(std::shared_ptr<Installer> installer);
    // Engine-object installers are held by handle; one destroyed before Install is skipped with an error.
    void AddInstaller(ScriptableObjectInstaller& asset);
    void AddInstaller(MonoInstaller& component);
    void AddPreInstall(std::function<void(Context&)> hook);
    // Bindings run before the installers (a scene load's extra bindings).
    void SetExtraBindings(std::function<void(Container&)> bindings) { m_extraBindings = std::move(bindings); }

    // For a context with a container (ProjectContext).
    void Install();
    // For a context component: its container becomes a child of `parent`, then Install().
    void Install(Container& parent);
    bool IsInstalled() const { return m_installed; }
    // Ticks the container's ITickable services; the owner calls it once a frame.
    void Tick() { m_container->Tick(); }

    // The context whose container holds `object`: the nearest installed GameObjectContext on
    // it or above it, else its scene's installed SceneContext; null when there is none.
    static Context* Of(const Engine::GameObject& object);

protected:
    Context() = default;
    explicit Context(std::unique_ptr<Container> container) : m_container(std::move(container)) {}
    // The objects this context owns: their installers run and they are injected.
    virtual std::vector<Engine::GameObject*> OwnRoots() const { return {}; }
    // Called after the pre-install hooks and the extra bindings, before any installer runs:
    // a context adds the installers it keeps in lists of its own.
    virtual void AddListedInstallers() {}
    void DisposeContainer();

private:
    struct Entry {
        std::shared_ptr<Installer> owned;
        Engine::Handle<Engine::Object> object;
        Installer* installer = nullptr;
    };

    std::unique_ptr<Container> m_container;
    std::vector<Entry> m_installers;
    std::vector<std::function<void(Context&)>> m_preInstall;
    std::function<void(Container&)> m_extraBindings;
    bool m_installed = false;
};

// The project-wide context. Besides AddInstaller's, it runs three lists that its pre-install
// hooks may still change (a hook may put an installer first): the plain installers, then the
// configuration-asset installers, then the installers on templates, each template copied
// once (kept across scene loads, so a runtime must run) and its installer components run.
class ProjectContext final : public Context {
public:
    ProjectContext() : Context(std::make_unique<Container>()) {}

    std::vector<std::shared_ptr<Installer>>& Installers() { return m_plain; }
    std::vector<Engine::Handle<ScriptableObjectInstaller>>& ScriptableObjectInstallers() { return m_assets; }
    std::vector<Engine::Handle<Engine::GameObject>>& InstallerPrefabs() { return m_prefabs; }

private:
    void AddListedInstallers() override;
    // The copies of the installer templates: their installers run, then they are injected.
    std::vector<Engine::GameObject*> OwnRoots() const override;

    std::vector<std::shared_ptr<Installer>> m_plain;
    std::vector<Engine::Handle<ScriptableObjectInstaller>> m_assets;
    std::vector<Engine::Handle<Engine::GameObject>> m_prefabs;
    std::vector<Engine::Handle<Engine::GameObject>> m_copies;
};

// One scene's context, on one of its root objects; a SceneLoader installs it when the scene
// loads (adding one when the scene has none). Owns the scene's objects outside object contexts.
class SceneContext final : public Engine::Component, public Context {
public:
    // The installed or not yet installed context on a root object of `scene`; null when none.
    static SceneContext* Find(const Engine::Scene& scene);

protected:
    void OnDestroy() override { DisposeContainer(); }

private:
    std::vector<Engine::GameObject*> OwnRoots() const override;
};

// The context of one object (the root of a template's copy) and everything below it. The
// container that injects the copy installs it as its child (Container::InjectGameObject).
class GameObjectContext final : public Engine::Component, public Context {
protected:
    void OnDestroy() override { DisposeContainer(); }

private:
    std::vector<Engine::GameObject*> OwnRoots() const override;
};

}  // namespace DI
