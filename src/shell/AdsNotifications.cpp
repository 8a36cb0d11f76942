/*
 * Passes each AdsNotificationSignal on to the UI manager as a message with its text and life time.
 * Both members are injected by the names registered here, and Initialize uses the bus at once, so
 * injection has to come first.
 */
#include "shell/AdsNotifications.h"

#include "core/ads/AdsNotificationSignal.h"
#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"
#include "ui/messages/NotificationMessageBoardData.h"

namespace Zarvo::Shell {
namespace {

const bool registered = Reflect::Register<AdsNotifications>("AdsNotifications")
                            .Inject("m_container", &AdsNotifications::m_container)
                            .Inject("m_signalBus", &AdsNotifications::m_signalBus);

}  // namespace

void AdsNotifications::Initialize() {
    using Zarvo::Core::Ads::AdsNotificationSignal;
    // The handler holds a bare `this` and may run only while the object lives.
    m_subscription = m_signalBus->Subscribe<AdsNotificationSignal>([this](const AdsNotificationSignal& signal) {
        const auto manager = m_container->TryResolve<UIManager>();
        // The notification is dropped, not kept for a later manager; the warning holds its text.
        if (!manager) {
            Engine::Debug::LogWarning("The player cannot be told '{}': no UI manager is bound", signal.message);
            return;
        }
        auto data = std::make_shared<Zarvo::Meta::Core::UI::NotificationMessageBoardData>();
        data->SetMessage(signal.message);
        data->SetLifeTime(signal.lifeTime);
        manager->ShowMessage(std::string(::Meta::UI::UIPanels::NotificationPopup), std::move(data));
    });
}

}  // namespace Zarvo::Shell
