/*
 * Polls the preference store once a frame until it gives a reason for not saving, then shows one
 * message and stops. Initialize starts the subscription and Check decides its end: while a
 * condition is unmet it returns early and leaves the subscription running, so the next frame tries
 * again. Both injected pointers are tested for null before use.
 */
#include "shell/UnsavedProgressNotice.h"

#include "meta/core/modules/ModulesController.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx_frame/FrameTimers.h"
#include "shell/LoadingController.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"
#include "ui/messages/NotificationMessageBoardData.h"

#include <string>

namespace Zarvo::Shell {
namespace {

const bool registered = Reflect::Register<UnsavedProgressNotice>("UnsavedProgressNotice")
                            .Inject("m_container", &UnsavedProgressNotice::m_container)
                            .Inject("m_modulesController", &UnsavedProgressNotice::m_modulesController);

}  // namespace

void UnsavedProgressNotice::Initialize() {
    // Kept in m_check so that Check can end the polling from inside its own callback.
    m_check = Rx::EveryUpdate().Subscribe([this](const long long&) { Check(); });
}

void UnsavedProgressNotice::Check() {
    // An empty reason means there is nothing to tell, which makes this the usual way out on each
    // frame.
    const std::string reason = Engine::PlayerPrefs::UnsavedReason();
    if (reason.empty()) return;
    // Before a module shows, or under the boot's loading screen, the player would not see it.
    if (!m_modulesController || m_modulesController->Container().GetActiveModule() == nullptr) return;
    // A missing LoadingController counts as a finished boot; only one that exists and is still
    // loading holds the message back.
    if (const LoadingController* boot = LoadingController::Instance(); boot != nullptr && !boot->IsLoadingComplete()) return;
    // Disposed before the UI manager is looked up, so a missing manager costs one warning instead
    // of one every frame. The price is that no second attempt follows.
    m_check.Dispose();

    const auto manager = m_container ? m_container->TryResolve<UIManager>() : nullptr;
    if (!manager) {
        Engine::Debug::LogWarning("The player cannot be told that progress is not saved: no UI manager is bound");
        return;
    }
    auto data = std::make_shared<Zarvo::Meta::Core::UI::NotificationMessageBoardData>();
    // Without a translation for the term, the built-in English text is shown, so the board is not
    // left blank.
    data->SetMessage(Localization::LocalizationManager::GetTranslation(Term).value_or(std::string(English)));
    data->SetLifeTime(LifeTime);
    manager->ShowMessage(std::string(::Meta::UI::UIPanels::NotificationPopup), std::move(data));
    // Reached only after the message was handed to the manager; the return above for a missing
    // manager writes no trace event.
    Engine::Trace::Write("progress_unsaved", {{"reason", reason}});
}

}  // namespace Zarvo::Shell
