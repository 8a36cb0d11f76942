// Contexts: the order of Install, the three kinds of installer, and scene and object children.
#include "platform/di/Context.h"

#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::GameObject;

std::vector<std::string> g_steps;

struct Settings {
    std::string m_owner;
};

std::string OwnerOf(const std::shared_ptr<Settings>& settings) { return settings ? settings->m_owner : "nobody"; }

struct Boot : DI::IInitializable, DI::IDisposable {
    explicit Boot(std::string name = "boot") : m_name(std::move(name)) {}
    void Initialize() override { g_steps.push_back(m_name + ".Initialize"); }
    void Dispose() override { g_steps.push_back(m_name + ".Dispose"); }
    std::string m_name;
};

struct Eager {
    Eager() { g_steps.push_back("Eager made"); }
};

// Records its injection, so the test sees where in Install it ran.
class Listener : public Engine::Component {
public:
    std::shared_ptr<Settings> m_settings;
    void Injected() { g_steps.push_back(fmt::format("{} injected by {}", GetGameObject().Name(), OwnerOf(m_settings))); }
};

class CoreInstaller : public DI::Installer {
public:
    void InstallBindings(DI::Container& c) override {
        g_steps.push_back("Core");
        c.Bind<Settings>().FromInstance(std::make_shared<Settings>(Settings{"project"}));
        c.Bind<Boot>().AsSingle();
        c.Bind<Eager>().AsSingle().NonLazy();
    }
};

// An installer on an object template; reads what earlier installers bound.
class TemplateInstaller : public DI::MonoInstaller {
public:
    std::shared_ptr<Settings> m_settings;
    void InstallBindings(DI::Container&) override { g_steps.push_back(fmt::format("Template sees {}", OwnerOf(m_settings))); }
};

class ConfigInstaller : public DI::ScriptableObjectInstaller {
public:
    void InstallBindings(DI::Container&) override { g_steps.push_back("Config"); }
};

// A scene's own installer: overrides Settings for the scene.
class SceneInstaller : public DI::Installer {
public:
    explicit SceneInstaller(std::string owner) : m_owner(std::move(owner)) {}
    void InstallBindings(DI::Container& c) override {
        c.Bind<Settings>().FromInstance(std::make_shared<Settings>(Settings{m_owner}));
        c.Bind<Boot>().FromInstance(std::make_shared<Boot>(m_owner)).AsCached();
    }
    std::string m_owner;
};

const bool registered =
    Reflect::Register<Listener>("DiContextListener")
        .Inject("m_settings", &Listener::m_settings)
        .InjectMethod("Injected", &Listener::Injected) &&
    Reflect::Register<TemplateInstaller>("DiContextTemplateInstaller").Inject("m_settings", &TemplateInstaller::m_settings);

class ContextTest : public ::testing::Test {
protected:
    ContextTest() { g_steps.clear(); }
    ~ContextTest() override { g_steps.clear(); }
    Engine::Runtime m_runtime;
};

TEST_F(ContextTest, InstallRunsHooksInstallersNonLazyQueuedThenInitialize) {
    auto templ = GameObject::CreateDormant("ProjectContext");
    auto* onTemplate = templ->AddComponent<TemplateInstaller>();
    ConfigInstaller config;
    GameObject* queued = GameObject::Create("Queued");
    queued->AddComponent<Listener>();
    {
        DI::ProjectContext project;
        project.AddInstaller(std::make_shared<CoreInstaller>());
        project.AddInstaller(*onTemplate);
        project.AddPreInstall([&](DI::Context& c) {
            g_steps.push_back("Hook");
            c.AddInstaller(config);  // a start-up registration, after the listed installers
        });
        project.GetContainer().QueueForInject(*queued);
        project.Install();
        EXPECT_TRUE(project.IsInstalled());
        EXPECT_EQ(g_steps, (std::vector<std::string>{"Hook", "Core", "Template sees project", "Config", "Eager made",
                                                     "Queued injected by project", "boot.Initialize"}));
        g_steps.clear();
    }
    EXPECT_EQ(g_steps, (std::vector<std::string>{"boot.Dispose"}));
}

TEST_F(ContextTest, SceneAndObjectContextsAreChildrenThatInjectTheirObjects) {
    DI::ProjectContext project;
    project.AddInstaller(std::make_shared<CoreInstaller>());
    project.Install();

    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->SetActive(false);
    root->AddComponent<Listener>();
    hidden->AddComponent<Listener>();
    g_steps.clear();
    {
        DI::SceneContext scene(project, Engine::SceneManager::GetActiveScene());
        scene.AddInstaller(std::make_shared<SceneInstaller>("scene"));
        scene.Install();
        EXPECT_EQ(g_steps, (std::vector<std::string>{"Root injected by scene", "Hidden injected by scene",
                                                     "scene.Initialize"}));
        EXPECT_EQ(project.GetContainer().Resolve<Settings>()->m_owner, "project");
        EXPECT_EQ(scene.GetContainer().Resolve<Eager>(), project.GetContainer().Resolve<Eager>());

        g_steps.clear();
        GameObject* enemy = GameObject::Create("Enemy", &root->GetTransform());
        GameObject* part = GameObject::Create("Part", &enemy->GetTransform());
        part->AddComponent<Listener>();
        {
            DI::GameObjectContext object(scene, *enemy);
            object.AddInstaller(std::make_shared<SceneInstaller>("enemy"));
            object.Install();
            EXPECT_EQ(g_steps, (std::vector<std::string>{"Part injected by enemy", "enemy.Initialize"}));
            g_steps.clear();
        }
        EXPECT_EQ(g_steps, (std::vector<std::string>{"enemy.Dispose"}));
        g_steps.clear();
    }
    EXPECT_EQ(g_steps, (std::vector<std::string>{"scene.Dispose"}));  // the project's services live on
}

}  // namespace
