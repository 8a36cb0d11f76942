/*
 * Binds the template's ad config first and then, if the container can resolve an ad-mediation
 * agent, swaps the ad service for the manager.
 */
#include "core/ads/IronSourceInstaller.h"

#include "core/ads/IronSourceAdConfig.h"
#include "core/ads/IronSourceAdManager.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/IAdMediationAgent.h"
#include "shell/base/ConfigsInstaller.h"

namespace {

const bool registered =
    Reflect::Register<IronSourceInstaller>("IronSourceInstaller").Field("m_adConfig", &IronSourceInstaller::m_adConfig);

}  // namespace

void IronSourceInstaller::InstallBindings(DI::Container& container) {
    // A null config fails this cast as well, so a missing config and one of another class both end
    // here with nothing bound.
    if (dynamic_cast<IronSourceAdConfig*>(m_adConfig.Get()) == nullptr) {
        Engine::Debug::LogError("IronSourceInstaller needs an IronSourceAdConfig; the ad manager is not bound");
        return;
    }
    Installers::ConfigsInstaller::InstallBindings(container, {Engine::Handle<Engine::ScriptableObject>(m_adConfig.Get())});
    // An engine object class is no interface to ConfigsInstaller: the manager's base is bound here.
    container.BindInstance(*Reflect::Registry::Get().Find<AbstractAdConfig>(), *m_adConfig.Get());
    // The config stays bound when this returns; only the swap depends on the agent.
    if (!container.TryResolve<Sdk::IAdMediationAgent>()) return;
    container.Rebind<Zarvo::Core::Ads::IAds>().To<IronSourceAdManager>().AsCached();
}
