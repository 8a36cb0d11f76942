/*
 * Registers how the shell's commands, services and signals are to be made; the function itself
 * runs no command and loads nothing. The command factories come first, then the assets provider
 * that loading code shares, then the two decorators and the signals. Most bindings wait until
 * something asks for them, while the two marked NonLazy are created when the container starts.
 */
#include "shell/MetaCoreInstaller.h"

#include "core/ads/AdsNotificationSignal.h"
#include "core/ads/ZarvoAdsProxy.h"
#include "core/analytics/ZarvoAnalyticsProxy.h"
#include "core/commands/CustomMacroCommandsFactory.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "core/commands/custom/LoadAssetsCommand.h"
#include "core/commands/custom/LoadDataCommand.h"
#include "core/commands/custom/LoadModulePrefabCommand.h"
#include "core/commands/custom/LoadModuleSceneCommand.h"
#include "core/commands/custom/LoadSceneCommand.h"
#include "core/commands/custom/SaveDataCommand.h"
#include "meta/core/model/user/User.h"
#include "meta/core/modules/LoadModuleByConfigCommand.h"
#include "meta/core/modules/ModuleSceneBinding.h"
#include "meta/core/modules/ScriptableModuleInstaller.h"
#include "meta/core/ui/elements/CoinsAwaiter.h"
#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"
#include "shell/AdsNotifications.h"
#include "shell/UnsavedProgressNotice.h"
#include "shell/base/AssetsProvider.h"

namespace Zarvo::Meta::Core {

void MetaCoreInstaller::InstallBindings(DI::Container& container) {
    using namespace Zarvo::Core::Commands;
    // A request for a MacroCommandsFactory product is passed to CustomMacroCommandsFactory, so
    // that class decides what is built; the sequence and parallel commands below have plain
    // factories of their own.
    container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
    container.BindFactory<SequenceCommand::Factory>();
    container.BindFactory<ParallelCommand::Factory>();
    Modules::ScriptableModuleInstaller::BindData<Model::User::User>(container);
    container.BindFactory<custom::LoadDataCommand::Factory>();
    container.BindFactory<custom::SaveDataCommand::Factory>();
    container.BindFactory<custom::LoadSceneCommand::Factory>();
    // The modules' binding step, which each module scene's load hands to the scene's container.
    container.Bind<custom::LoadModuleSceneCommand::IModuleSceneBinding>().To<Modules::ModuleSceneBinding>().AsSingle();
    container.BindFactory<custom::LoadModuleSceneCommand::Factory>();
    container.BindFactory<custom::LoadModulePrefabCommand::Factory>();
    container.BindFactory<::Meta::Core::Loaders::LoadModuleByConfigCommand::Factory>();
    // Single, so that whoever injects the provider shares one LoadCompleted event. With an
    // instance each, a listener on one would miss the preload run started on another. Its
    // constructor needs an AddressableLoader from the container.
    container.Bind<Zarvo::Core::Utils::Meta::Scripts::Assets::AssetsProvider>().AsSingle();
    container.BindFactory<custom::LoadAssetsCommand::Factory>();
    // Decorate wraps the binding that exists at this point: callers still ask for IAds and receive
    // the proxy. The order matters, because a Rebind of the same interface after this step would
    // replace the wrapped service.
    container.Decorate<Zarvo::Core::Ads::IAds>().With<Zarvo::Meta::Modules::Ads::ZarvoAdsProxy>();
    container.Decorate<Zarvo::Core::Analytics::IAnalytics>().With<Zarvo::Meta::Modules::Analytics::ZarvoAnalyticsProxy>();
    container.DeclareSignal<Ui::Elements::CoinsAwaiter>();
    // Nothing bound here depends on the notice, so NonLazy is what gets it created. Left lazy, its
    // frame check might never begin.
    container.Bind<Zarvo::Shell::UnsavedProgressNotice>().AsSingle().NonLazy();
    container.DeclareSignal<Zarvo::Core::Ads::AdsNotificationSignal>();
    container.Bind<Zarvo::Shell::AdsNotifications>().AsSingle().NonLazy();
}

}  // namespace Zarvo::Meta::Core
