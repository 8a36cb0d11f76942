#pragma once
// The composition root: the project-wide container and the order its installers run in.
//
//   1. Start-up registrations add pre-install hooks to the project context: CoreInstaller at
//      the head of the plain installers, LoaderConfigs (from the built-in resources) at the
//      head of the configuration-asset installers, its template installers after the others.
//   2. Install runs the plain installers (CoreInstaller first, then the ones given here, which
//      may re-bind the defaults, then ZarvoAdsInstaller: the analytics SDKs, the user-acquisition
//      controller, IAnalytics to ZarvoAdsAnalytics and the senders' object), then the
//      configuration-asset installers (LoaderConfigs first: the module registry, every
//      module's configs and installers, MetaCoreInstaller with the proxies that wrap whatever
//      ad and analytics services are bound by then), then the installers on templates.
// The platform's services the framework's commands use are bound before any installer runs:
// the scene loader (each loaded scene gets a context under the project's container), the
// asset loader, the web client, the debug options and the collector clients. Main thread only; make it after the runtime and destroy
// it before.

#include "platform/data/DebugOptions.h"
#include "platform/di/Context.h"
#include "platform/di/SceneLoader.h"
#include "platform/rx/Subscription.h"
#include "platform/sdk/EventCollectors.h"
#include "platform/web/WebClient.h"
#include "shell/ZarvoAdsInstaller.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Assets {
class AddressableLoader;
}
namespace Zarvo::Core::Commands {
class ICommand;
}
namespace Sdk {
class IAdMediationAgent;
}
namespace Engine {
class Runtime;
}

namespace Zarvo::Shell {

class CompositionRoot {
public:
    // `loader` may be null (content without a catalogue); it must outlive this object.
    CompositionRoot(Engine::Runtime& runtime, Assets::AddressableLoader* loader);
    ~CompositionRoot();
    CompositionRoot(const CompositionRoot&) = delete;
    CompositionRoot& operator=(const CompositionRoot&) = delete;

    // A plain installer that runs after the defaults' and before the configuration assets'.
    void AddInstaller(std::shared_ptr<DI::Installer> installer);
    // Where the analytics SDKs deliver, in place of the collector clients (tests); before Install.
    void SetAnalyticsDelivery(Zarvo::Core::AnalyticsDelivery delivery);
    // The ad-mediation agent the ad manager runs on (IronSourceInstaller binds the manager
    // only when there is one); before Install.
    void SetAdAgent(std::shared_ptr<Sdk::IAdMediationAgent> agent) { m_adAgent = std::move(agent); }
    // Runs the hooks and every installer; once.
    void Install();

    DI::ProjectContext& Project() { return m_project; }
    DI::Container& Container() { return m_project.GetContainer(); }
    DI::SceneLoader& Scenes() { return m_scenes; }
    Engine::DebugOptions& DebugOptions() { return *m_debugOptions; }
    // The analytics services' collector clients (bound as Sdk::EventCollectors), where the
    // analytics SDKs deliver unless told otherwise: none unless the run sets its own before Install.
    void SetCollectors(std::shared_ptr<Sdk::EventCollectors> collectors) { m_collectors = std::move(collectors); }
    Sdk::EventCollectors& Collectors() { return *m_collectors; }

    // The boot's module steps: every data model, every module marked to load on start, then
    // the main module shown, even when a step before failed (it is then loaded on demand).
    // Asynchronous: scenes load at the end of a frame; `done` hears whether the main module
    // could be shown.
    void StartModules(std::function<void(bool shown)> done = {});
    // StartModules without waiting for anything, then the frame in which the modules' scenes
    // load (tests and benchmarks, which need no splash). False when the main module could not
    // be shown by the end of that frame.
    bool StartModulesNow();
    // The boot through its scene instead: loads the scene of build index 0 (queued to the end
    // of the frame) with a context under the project's container, which injects its
    // LoadingController; the controller runs the boot from there. False, logged, when the
    // build list is empty or the scene is unknown.
    bool LoadBootScene();
    // Why the boot through its scene cannot go on, logged when it was found: the scene did not
    // load, holds no LoadingController, or the controller stopped (LoadingController::Failure).
    // Empty while it can, and before LoadBootScene.
    std::string BootFailure() const;

private:
    Engine::Runtime& m_runtime;
    Assets::AddressableLoader* m_loader;
    DI::ProjectContext m_project;
    DI::SceneLoader m_scenes;
    // Shared: what registers with it may outlive the root (a scene torn down with the runtime).
    std::shared_ptr<Engine::DebugOptions> m_debugOptions = std::make_shared<Engine::DebugOptions>();
    std::shared_ptr<Web::WebClient> m_web = std::make_shared<Web::WebClient>();
    std::shared_ptr<Sdk::EventCollectors> m_collectors = std::make_shared<Sdk::EventCollectors>();
    std::vector<std::shared_ptr<DI::Installer>> m_installers;
    Zarvo::Core::AnalyticsDelivery m_analyticsDelivery;
    bool m_analyticsDeliverySet = false;
    std::shared_ptr<Sdk::IAdMediationAgent> m_adAgent;
    std::shared_ptr<Zarvo::Core::Commands::ICommand> m_pendingModules;  // held while it loads
    Rx::Subscription m_firstScene;
    // The boot scene's load, watched until it lands.
    Rx::Subscription m_bootLoaded;
    Rx::Subscription m_bootLoadFailed;
    std::string m_bootFailure;
};

}  // namespace Zarvo::Shell
