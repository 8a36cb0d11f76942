/*
 * Gives the project container its default services by way of a pre-install hook that adds the
 * installer just before the installers run.
 */
#include "shell/CoreInstaller.h"

#include "core/ads/ZarvoAdsSimulationConfig.h"
#include "core/ads/ZarvoAdsSimulator.h"
#include "core/analytics/ZarvoAnalitycsDummy.h"
#include "core/commands/custom/ActionCommand.h"
#include "platform/di/Container.h"
#include "platform/di/Context.h"
#include "platform/di/SignalBus.h"
#include "storage/Storage.h"

namespace Zarvo::Core {

void CoreInstaller::Register(DI::ProjectContext& project) {
    // The lambda holds the project by reference, so the project must still exist when its hooks
    // run.
    project.AddPreInstall([&project](DI::Context&) {
        auto& installers = project.Installers();
        // Inserting at the front shifts what is already there: A, B becomes CoreInstaller, A, B.
        installers.insert(installers.begin(), std::make_shared<CoreInstaller>());
    });
}

void CoreInstaller::InstallBindings(DI::Container& container) {
    using namespace Modules::Core::Scripts;
    DI::SignalBusInstaller::Install(container);
    container.Bind<ZarvoAdsSimulationConfig>().FromInstance(std::make_shared<ZarvoAdsSimulationConfig>());
    container.Bind<Zarvo::Storage::IStorage>().To<Zarvo::Storage::Storage>().AsSingle();
    container.BindFactory<Commands::custom::ActionCommand::Factory>();
    // MetaCoreInstaller later decorates this binding and the analytics one, or whatever has
    // replaced them by then.
    container.Bind<Ads::IAds>().To<ZarvoAdsSimulator>().AsCached();
    container.Bind<Analytics::IAnalytics>().To<ZarvoAnalitycsDummy>().AsCached();
}

}  // namespace Zarvo::Core
