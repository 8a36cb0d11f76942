/*
 * Sets up the project-wide container, runs its installers and starts the game's modules, directly
 * or through the boot scene. The constructor only registers hooks; the bindings are made when
 * Install runs the project context, so the setters have to be called between the two. StartModules
 * and LoadBootScene come after Install and answer later, through callbacks whose subscriptions and
 * pending commands are held in members.
 */
#include "shell/CompositionRoot.h"

#include "core/commands/ICommand.h"
#include "meta/core/modules/LoadingModuleConfig.h"
#include "meta/core/modules/ModulesController.h"
#include "meta/core/ui/CoinsDebug.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/sdk/IAdMediationAgent.h"
#include "shell/CoreInstaller.h"
#include "shell/LoaderConfigs.h"
#include "shell/LoadingController.h"
#include "shell/ZarvoAdsInstaller.h"
#include "shell/base/DebugTools.h"
#include "ui/MessageBoardsDebug.h"

namespace Zarvo::Shell {
namespace {

// Uses the aliasing constructor with an empty owner: the pointer is usable but counts no
// references and deletes nothing. That suits a member such as m_scenes, which a plain shared_ptr
// would try to delete. The object has to outlive every copy, and a weak_ptr made from one is
// expired from the start.
template <class T>
std::shared_ptr<T> NotOwned(T* object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

}  // namespace

// Members are built in declaration order, so m_project has to stay declared before m_scenes, which
// takes its container.
CompositionRoot::CompositionRoot(Engine::Runtime& runtime, Assets::AddressableLoader* loader)
    : m_runtime(runtime), m_loader(loader), m_scenes(runtime, m_project.GetContainer()) {
    // Resources name catalogue assets by GUID, as the rest of the content does.
    if (m_loader != nullptr) Engine::Resources::SetAssetResolver(m_loader);
    Zarvo::Core::CoreInstaller::Register(m_project);
    LoaderConfigs::Register(m_project);
    // The hook reads the members when it runs, not now, so an agent, collectors or installers
    // given after construction are still picked up.
    m_project.AddPreInstall([this](DI::Context& context) {
        DI::Container& container = context.GetContainer();
        container.Bind<DI::SceneLoader>().FromInstance(NotOwned(&m_scenes));
        container.Bind<Engine::DebugOptions>().FromInstance(m_debugOptions);
        container.Bind<Web::WebClient>().FromInstance(m_web);
        container.Bind<Sdk::EventCollectors>().FromInstance(m_collectors);
        if (m_loader != nullptr) container.Bind<Assets::AddressableLoader>().FromInstance(NotOwned(m_loader));
        if (m_adAgent) container.Bind<Sdk::IAdMediationAgent>().FromInstance(m_adAgent);
        auto& installers = m_project.Installers();
        installers.insert(installers.end(), m_installers.begin(), m_installers.end());
    });
    // After the installers given here: the analytics installer runs last of the plain ones.
    Zarvo::Core::ZarvoAdsInstaller::Register(m_project, m_analyticsDelivery);
}

CompositionRoot::~CompositionRoot() {
    // Resources would otherwise keep a pointer to a loader that may be destroyed after this
    // object.
    if (m_loader != nullptr) Engine::Resources::SetAssetResolver(nullptr);
}

void CompositionRoot::SetAnalyticsDelivery(Zarvo::Core::AnalyticsDelivery delivery) {
    m_analyticsDelivery = std::move(delivery);
    // A separate flag, so that a delivery whose entries are all empty still counts as set and
    // Install does not replace it.
    m_analyticsDeliverySet = true;
}

void CompositionRoot::AddInstaller(std::shared_ptr<DI::Installer> installer) { m_installers.push_back(std::move(installer)); }

void CompositionRoot::Install() {
    if (!m_analyticsDeliverySet) {
        const Sdk::EventCollectors& c = *m_collectors;
        // The entries are positional and have to follow the order AnalyticsDelivery expects. The
        // lambda shares ownership of the collectors and asks for the id at each call, not once
        // here.
        m_analyticsDelivery = {c.Find("social"), c.Find("metrics"), c.Find("attribution"), c.Find("product"),
                               [collectors = m_collectors] { return collectors->AttributionId(); }};
    }
    m_project.Install();
    // The debug tools join the console once the first scene is in.
    m_firstScene = m_runtime.OnSceneLoaded([this](Engine::Scene&) {
        // Ends the subscription from within its own first call, so later scenes do not install the
        // tools again.
        m_firstScene.Dispose();
        DebugTools::Install(Container(), *m_debugOptions);
        MessageBoardsDebug::Install(Container(), *m_debugOptions);
        Zarvo::Meta::Core::Ui::CoinsDebug::Install(Container(), *m_debugOptions);
    });
}

void CompositionRoot::StartModules(std::function<void(bool)> done) {
    using Zarvo::Meta::Core::Modules::ModulesController;
    auto controller = Container().Resolve<ModulesController>();
    if (!controller) {
        if (done) done(false);
        return;
    }
    auto modules = controller->GetModulesLoader(true);
    // Attached before Execute, as a sequence that completes inside that call would otherwise
    // finish with nobody listening.
    Zarvo::Core::Commands::AddCompletedHandler(
        *modules, [controller, done = std::move(done)](Zarvo::Core::Commands::ICommand&, bool) {
            // A failed step has logged why and skipped the steps after it; the main module is
            // then loaded on demand.
            LoadingModuleConfig* main = controller->MainModuleConfig();
            // The sequence's own result is ignored; `done` hears only whether the main module was
            // shown, and a missing config counts as not shown.
            const bool shown = main != nullptr && controller->TryShowModule(*main, nullptr);
            if (!shown) Engine::Debug::LogError("The main module could not be shown");
            if (done) done(shown);
        });
    // The sequence lives while its children load: the handler above holds the controller only.
    m_pendingModules = modules;
    modules->Execute();
}

bool CompositionRoot::StartModulesNow() {
    // Shared with the callback, which may write to it after this function's locals are gone.
    auto failed = std::make_shared<bool>(false);  // the answer may come after this call
    StartModules([failed](bool shown) { *failed = !shown; });
    m_runtime.Frame();
    // Only a reported failure gives false; if no answer has come by the end of the frame, this
    // returns true.
    return !*failed;
}

bool CompositionRoot::LoadBootScene() {
    const auto& build = m_runtime.BuildScenes();
    if (build.empty()) {
        Engine::Debug::LogError("The boot scene can't load: the build list is empty");
        return false;
    }
    // A copy, because the callbacks below run after this function has returned.
    const std::string name = build.front();
    // Ends both watches first, so one boot load reports one failure. The reason is logged before
    // the move empties it.
    const auto fail = [this](std::string why) {
        m_bootLoaded.Dispose();
        m_bootLoadFailed.Dispose();
        Engine::Debug::LogError("The boot cannot go on: {}", why);
        m_bootFailure = std::move(why);
    };
    // Nothing else would say so: without its controller the boot scene just sits there.
    m_bootLoaded = m_runtime.OnSceneLoaded([this, name, fail](Engine::Scene& scene) {
        // Other scenes may load while this watch is open; they say nothing about the boot.
        if (scene.Name() != name) return;
        for (const Engine::GameObject* root : scene.GetRootGameObjects()) {
            if (root->GetComponentInChildren<LoadingController>(true) != nullptr) {
                // A controller was found, so the watch is over and BootFailure asks the controller
                // from here on.
                m_bootLoaded.Dispose();
                m_bootLoadFailed.Dispose();
                return;
            }
        }
        fail("the boot scene '" + name + "' holds no LoadingController to run it");
    });
    m_bootLoadFailed = m_runtime.OnSceneLoadFailed([name, fail](const std::string& failed, const std::string&) {
        if (failed == name) fail("the boot scene '" + name + "' did not load");
    });
    // Called once both watches are in place, so neither outcome can be missed. The result says
    // only whether the load was accepted; a later failure shows in BootFailure.
    return m_scenes.LoadScene(name, Engine::LoadSceneMode::Single);
}

std::string CompositionRoot::BootFailure() const {
    // The root's own finding goes first: when the scene did not load or holds no controller, there
    // may be no instance to ask.
    if (!m_bootFailure.empty()) return m_bootFailure;
    const LoadingController* boot = LoadingController::Instance();
    return boot != nullptr ? boot->Failure() : std::string();
}

}  // namespace Zarvo::Shell
