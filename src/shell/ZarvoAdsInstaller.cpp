/*
 * Builds the analytics SDK objects around the collectors they deliver to, and binds them with the
 * services that sit on top. Installing is deferred: Register only queues a pre-install hook, the
 * hook appends an installer to the project, and InstallBindings runs when the project installs.
 */
#include "shell/ZarvoAdsInstaller.h"

#include "core/analytics/AppsFlyerMan.h"
#include "core/analytics/ZarvoAdsAnalytics.h"
#include "core/analytics/ua/UAEventsController.h"
#include "platform/di/Container.h"
#include "platform/di/Context.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/Application.h"
#include "platform/sdk/AppMetrics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/ProductAnalytics.h"
#include "platform/sdk/SocialAppEvents.h"

#include <filesystem>

namespace Zarvo::Core {

void ZarvoAdsInstaller::Register(DI::ProjectContext& project, const AnalyticsDelivery& delivery) {
    project.AddPreInstall([&project, &delivery](DI::Context&) {
        // Appending from the hook, not at registration, places this installer behind those already
        // listed by then. It takes its own copy of the delivery settings, so the captured
        // reference is not needed after this line.
        project.Installers().push_back(std::make_shared<ZarvoAdsInstaller>(delivery));
    });
}

void ZarvoAdsInstaller::InstallBindings(DI::Container& container) {
    // The SDK objects are made here and bound as instances because their constructor arguments
    // come from m_delivery, not from the container.
    container.Bind<Sdk::SocialAppEvents>().FromInstance(std::make_shared<Sdk::SocialAppEvents>(m_delivery.socialAppEvents));
    container.Bind<Sdk::AppMetrics>().FromInstance(std::make_shared<Sdk::AppMetrics>(m_delivery.appMetrics));
    container.Bind<Sdk::Attribution>().FromInstance(
        std::make_shared<Sdk::Attribution>(m_delivery.attribution, m_delivery.attributionId));
    container.Bind<Sdk::ProductAnalytics>().FromInstance(
        std::make_shared<Sdk::ProductAnalytics>(m_delivery.productAnalytics));
    container.BindInterfacesAndSelfTo<UAEventsController, Zarvo::Storage::IPersistence>().AsSingle().NonLazy();
    // Rebind replaces an earlier IAnalytics binding instead of adding a second one. It has to come
    // before the analytics proxy decorates the interface, or the proxy would be lost.
    container.Rebind<Analytics::IAnalytics>().FromInstance(
        std::static_pointer_cast<Analytics::IAnalytics>(ZarvoAdsAnalytics::Instance()));
    // Content without the template (a test's own folder) has no senders: events reach nobody.
    std::error_code ec;
    const std::filesystem::path file =
        Engine::Application::AssetsPath() / "resources" / (std::string(kSendersResource) + ".json");
    // With the error code passed in, a failed check does not throw and reads as a missing file.
    // Returning here leaves all the bindings above in place.
    if (!std::filesystem::exists(file, ec)) return;
    if (const Engine::GameObject* senders = Engine::Resources::Load<Engine::GameObject>(kSendersResource)) {
        container.Bind<AppsFlyerMan>().FromComponentInNewPrefab(*senders).AsSingle().NonLazy();
    }
}

}  // namespace Zarvo::Core
