// Contexts: the order of Install, the three kinds of installer, scene and object contexts as
// components, copies made through a container, and scene loads with their contexts.
#include "platform/di/Context.h"

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/di/SceneLoader.h"
#include "platform/engine/content/ContentLoader.h"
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

// The helper types and lambdas append to this one log, and the tests compare it whole, so a
// missing, extra or reordered step fails. It is a global because constructors, installers and
// injected methods write to it without a handle to the running test.
std::vector<std::string> g_steps;

struct Settings {
    std::string m_owner;
};

// A null pointer reads as "nobody", so an object that was not injected shows up as text in the log
// comparison instead of crashing the test.
std::string OwnerOf(const std::shared_ptr<Settings>& settings) { return settings ? settings->m_owner : "nobody"; }

struct Boot : DI::IInitializable, DI::IDisposable {
    // The default name lets the container build a Boot by itself with AsSingle. Installers that
    // pass their owner's name make it visible whose service ran, as in "scene.Initialize".
    explicit Boot(std::string name = "boot") : m_name(std::move(name)) {}
    void Initialize() override { g_steps.push_back(m_name + ".Initialize"); }
    void Dispose() override { g_steps.push_back(m_name + ".Dispose"); }
    std::string m_name;
};

// Logs its construction alone. Nothing resolves it during Install, so the line can only come from
// the NonLazy binding.
struct Eager {
    Eager() { g_steps.push_back("Eager made"); }
};

// Records its injection, so the test sees where in Install it ran.
class Listener : public Engine::Component {
public:
    std::shared_ptr<Settings> m_settings;
    // Runs once m_settings is filled, so the line names both the object and the container whose
    // Settings reached it.
    void Injected() { g_steps.push_back(fmt::format("{} injected by {}", GetGameObject().Name(), OwnerOf(m_settings))); }
};

class CoreInstaller : public DI::Installer {
public:
    void InstallBindings(DI::Container& c) override {
        g_steps.push_back("Core");
        // Child contexts see "project" until they bind a Settings of their own, which is how the
        // tests tell which container answered.
        c.Bind<Settings>().FromInstance(std::make_shared<Settings>(Settings{"project"}));
        c.Bind<Boot>().AsSingle();
        c.Bind<Eager>().AsSingle().NonLazy();
    }
};

// An installer on an object template; reads what earlier installers bound.
class TemplateInstaller : public DI::MonoInstaller {
public:
    // Filled by injection before InstallBindings runs. It can read "project" only if this
    // installer is injected after CoreInstaller has bound Settings, so injecting the whole list up
    // front would break the expected log.
    std::shared_ptr<Settings> m_settings;
    void InstallBindings(DI::Container&) override { g_steps.push_back(fmt::format("Template sees {}", OwnerOf(m_settings))); }
};

class ConfigInstaller : public DI::ScriptableObjectInstaller {
public:
    void InstallBindings(DI::Container&) override { g_steps.push_back("Config"); }
};

// An installer component, in a scene or on a template: binds its owner's services. It is
// injected before it installs, so it sees its parent's Settings.
class OwnerInstaller : public DI::MonoInstaller {
public:
    std::string m_owner;
    std::shared_ptr<Settings> m_settings;
    void Injected() { g_steps.push_back(m_owner + " installer injected"); }
    void InstallBindings(DI::Container& c) override {
        // m_settings was filled before this container had a Settings of its own, so it names the
        // parent's owner. For the enemy below that gives "enemy installer sees scene", although
        // the next statement binds "enemy".
        g_steps.push_back(fmt::format("{} installer sees {}", m_owner, OwnerOf(m_settings)));
        c.Bind<Settings>().FromInstance(std::make_shared<Settings>(Settings{m_owner}));
        c.Bind<Boot>().FromInstance(std::make_shared<Boot>(m_owner));
    }
};

class WakingListener : public Listener {
public:
    // Gives the tests a point to compare with injection: in a loaded scene this line has to come
    // after "Root injected by ...".
    void Awake() override { g_steps.push_back(GetGameObject().Name() + " awake"); }
};

// The registrations run during static initialization, before any test, and the && chain stops at
// the first one that gives false. m_owner is a field so that scene text can set it by name, and
// Base<Listener> is what gives WakingListener the injected member and method of Listener.
const bool registered =
    Reflect::Register<Listener>("DiContextListener")
        .Inject("m_settings", &Listener::m_settings)
        .InjectMethod("Injected", &Listener::Injected) &&
    Reflect::Register<TemplateInstaller>("DiContextTemplateInstaller")
        .Inject("m_settings", &TemplateInstaller::m_settings) &&
    Reflect::Register<OwnerInstaller>("DiContextOwnerInstaller")
        .Field("m_owner", &OwnerInstaller::m_owner)
        .Inject("m_settings", &OwnerInstaller::m_settings)
        .InjectMethod("Injected", &OwnerInstaller::Injected) &&
    Reflect::Register<WakingListener>("DiContextWakingListener").Base<Listener>();

// A scene of one root object "Root" with an installer for `owner` and a listener.
std::string SceneText(const std::string& owner) {
    // The owner is pasted into the JSON unescaped, so pass plain names without quotes or
    // backslashes. The type strings must match the names registered above.
    return R"({"schema": 1, "kind": "scene", "objects": [{"name": "Root", "components": [)"
           R"({"type": "DiContextOwnerInstaller", "fields": {"m_owner": ")" +
           owner + R"("}}, {"type": "DiContextWakingListener"}]}]})";
}

// Install has already run on return, so "Core", "Eager made" and "boot.Initialize" are in the log
// and callers clear it before their own checks. Keep the result alive while child containers use
// it as their parent.
std::unique_ptr<DI::ProjectContext> InstalledProject() {
    auto project = std::make_unique<DI::ProjectContext>();
    project->AddInstaller(std::make_shared<CoreInstaller>());
    project->Install();
    return project;
}

Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions options;
    // "Nowhere" is left out on purpose: the last test expects its load to be refused, although the
    // scene source there would supply text for any name.
    options.buildScenes = {"Level", "Menu"};
    return options;
}

class ContextTest : public ::testing::Test {
protected:
    // The destructor's body runs before m_runtime is torn down, so a step logged by that teardown
    // would remain. Clearing here as well gives the next test an empty log.
    ContextTest() { g_steps.clear(); }
    ~ContextTest() override { g_steps.clear(); }
    Engine::Runtime m_runtime{Options()};
};

TEST_F(ContextTest, InstallRunsHooksInstallersNonLazyQueuedThenInitialize) {
    // Declared outside the inner block, like config, so that both installers outlive the project
    // that is given references to them.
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
        // Queued before Install, when no Settings is bound yet, so the listener has to wait until
        // the installers are done.
        project.GetContainer().QueueForInject(*queued);
        project.Install();
        EXPECT_TRUE(project.IsInstalled());
        // The hook runs first and can still add an installer, which lands behind the listed ones.
        // Eager is made once all bindings exist, then queued objects are filled, and Initialize
        // comes last so that services may rely on both.
        EXPECT_EQ(g_steps, (std::vector<std::string>{"Hook", "Core", "Template sees project", "Config", "Eager made",
                                                     "Queued injected by project", "boot.Initialize"}));
        g_steps.clear();
    }
    // Leaving the block destroyed the project, which disposes its container's services. Boot is
    // the one disposable among them.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"boot.Dispose"}));
}

TEST_F(ContextTest, SceneContextOwnsItsSceneAndAnObjectContextItsPart) {
    auto projectContext = InstalledProject();
    DI::ProjectContext& project = *projectContext;

    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    // An inactive object must still be injected, so "Hidden injected by scene" is expected below.
    hidden->SetActive(false);
    root->AddComponent<Listener>();
    root->AddComponent<OwnerInstaller>()->m_owner = "scene";
    hidden->AddComponent<Listener>();
    GameObject* enemy = GameObject::Create("Enemy", &root->GetTransform());
    auto* enemyContext = enemy->AddComponent<DI::GameObjectContext>();
    enemy->AddComponent<OwnerInstaller>()->m_owner = "enemy";
    GameObject* part = GameObject::Create("Part", &enemy->GetTransform());
    part->AddComponent<Listener>();
    // The scene context sits on its own root object, not above Root. It covers its scene rather
    // than its children, and destroying the holder later ends the context while Root stays.
    GameObject* holder = GameObject::Create("SceneContext");
    auto* scene = holder->AddComponent<DI::SceneContext>();
    g_steps.clear();

    scene->Install(project.GetContainer());
    // The scene's installer runs first, then Root and Hidden are filled from the scene. The
    // enemy's subtree is left to its own context, which installs completely during that pass, so
    // "enemy.Initialize" comes before "scene.Initialize".
    EXPECT_EQ(g_steps, (std::vector<std::string>{"scene installer injected", "scene installer sees project",
                                                 "Root injected by scene", "Hidden injected by scene",
                                                 "enemy installer injected", "enemy installer sees scene",
                                                 "Part injected by enemy", "enemy.Initialize", "scene.Initialize"}));
    EXPECT_EQ(project.GetContainer().Resolve<Settings>()->m_owner, "project");
    // Eager is bound in the project alone, so the scene's lookup climbs to the parent and must
    // return the same instance, not make a second one.
    EXPECT_EQ(scene->GetContainer().Resolve<Eager>(), project.GetContainer().Resolve<Eager>());
    EXPECT_EQ(enemyContext->GetContainer().Parent(), &scene->GetContainer());
    EXPECT_EQ(DI::Context::Of(*part), enemyContext);
    // Hidden has no context on itself or its ancestors, so the search falls back to the context of
    // its scene.
    EXPECT_EQ(DI::Context::Of(*hidden), scene);
    // Each context binds itself and its container locally, so a lookup gives the nearest one and
    // not the project's.
    EXPECT_EQ(enemyContext->GetContainer().Resolve<DI::Context>().get(), enemyContext);
    EXPECT_EQ(scene->GetContainer().Resolve<DI::Container>().get(), &scene->GetContainer());

    g_steps.clear();
    Engine::Destroy(enemy);
    // Destruction takes effect during the frame, so the log can be checked only after this call.
    m_runtime.Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"enemy.Dispose"}));
    g_steps.clear();
    Engine::Destroy(holder);
    m_runtime.Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"scene.Dispose"}));  // the project's services live on
}

TEST_F(ContextTest, ACopyMadeThroughAContainerGetsItsContextAsAChildUnderTheGivenParent) {
    auto projectContext = InstalledProject();
    DI::ProjectContext& project = *projectContext;
    auto templ = GameObject::CreateDormant("Module");
    templ->AddComponent<DI::GameObjectContext>();
    templ->AddComponent<OwnerInstaller>()->m_owner = "copy";
    GameObject::Create("Part", &templ->GetTransform())->AddComponent<Listener>();
    GameObject* parent = GameObject::Create("Parent");
    // This container binds nothing itself, so the "project" seen by the copy's installer has
    // passed through it from its parent.
    auto modules = project.GetContainer().CreateSubContainer();
    g_steps.clear();

    auto* context = modules->InstantiatePrefabForComponent<DI::GameObjectContext>(*templ, &parent->GetTransform());
    ASSERT_NE(context, nullptr);
    // The whole installation, Initialize included, happened inside the instantiate call, with no
    // frame run in between.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"copy installer injected", "copy installer sees project",
                                                 "Part injected by copy", "copy.Initialize"}));
    EXPECT_EQ(context->GetGameObject().Parent(), parent);
    EXPECT_TRUE(context->GetGameObject().IsLive());
    EXPECT_EQ(context->GetContainer().Parent(), modules.get());
    g_steps.clear();
    // Injecting the parent walks its children but stops at an object with its own context.
    // Otherwise Part would be injected again, with the wrong Settings.
    project.GetContainer().InjectGameObject(*parent);  // the copy belongs to its context
    EXPECT_EQ(g_steps, std::vector<std::string>{});

    // Without a context the given container injects the copy itself.
    g_steps.clear();
    auto plain = GameObject::CreateDormant("Plain");
    plain->AddComponent<Listener>();
    GameObject* copy = modules->InstantiatePrefab(*plain, &parent->GetTransform());
    EXPECT_EQ(g_steps, (std::vector<std::string>{"Plain injected by project"}));
    EXPECT_EQ(copy->Parent(), parent);
    // The copy has no context above it and this test installs no scene context, so there is
    // nothing to fall back to.
    EXPECT_EQ(DI::Context::Of(*copy), nullptr);

    g_steps.clear();
    Engine::Destroy(parent);
    m_runtime.Frame();
    // Both copies went with their parent, but the plain one had no context and so nothing to
    // dispose.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"copy.Dispose"}));
}

TEST_F(ContextTest, EveryLoadedSceneGetsAContextBeforeItsObjectsWakeWithTheLoadsExtraBindings) {
    auto projectContext = InstalledProject();
    DI::ProjectContext& project = *projectContext;
    m_runtime.SetSceneSource([](const std::string& name, Engine::Scene& into, std::string& error) {
        auto result = Engine::ContentLoader().ReadScene(SceneText(name == "Level" ? "level" : "menu"), name, into);
        error = result.Joined();
        return result.ok;
    });
    // The loader must exist before any load, since its presence also gives contexts to scenes
    // loaded directly through the runtime.
    DI::SceneLoader scenes(m_runtime, project.GetContainer());
    g_steps.clear();

    EXPECT_TRUE(scenes.LoadScene("Level", Engine::LoadSceneMode::Additive, [](DI::Container& c) {
        g_steps.push_back("extra bindings");
        // This is a second Boot beside the one from the scene's installer. The extra bindings are
        // made first, so "extra" is initialized before "level" and disposed after it.
        c.Bind<Boot>().FromInstance(std::make_shared<Boot>("extra"));
    }));
    EXPECT_FALSE(scenes.LoadScene("Nowhere", Engine::LoadSceneMode::Additive));
    m_runtime.Frame();
    // The context is installed and initialized before Root wakes, so Awake may use injected
    // members. The refused load of "Nowhere" leaves no line.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"extra bindings", "level installer injected",
                                                 "level installer sees project", "Root injected by level",
                                                 "extra.Initialize", "level.Initialize", "Root awake"}));
    Engine::Scene* level = m_runtime.FindScene("Level");
    ASSERT_NE(level, nullptr);
    DI::SceneContext* levelContext = DI::SceneContext::Find(*level);
    ASSERT_NE(levelContext, nullptr);
    EXPECT_EQ(DI::Context::Of(*level->GetRootGameObjects().front()), levelContext);

    // A load made without the loader gets a context too, without the earlier load's bindings.
    g_steps.clear();
    EXPECT_TRUE(m_runtime.LoadScene("Menu", Engine::LoadSceneMode::Additive));
    m_runtime.Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"menu installer injected", "menu installer sees project",
                                                 "Root injected by menu", "menu.Initialize", "Root awake"}));

    g_steps.clear();
    m_runtime.UnloadScene("Level");
    m_runtime.Frame();
    // Disposal runs in the reverse order of initialization, so a service can still use those
    // started before it.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"level.Dispose", "extra.Dispose"}));
}

}  // namespace
