#include "meta/core/ui/CoinsDebug.h"

#include "meta/core/ui/CoinsPanel.h"
#include "platform/data/Debug.h"
#include "platform/data/DebugOptions.h"
#include "platform/di/Container.h"
#include "ui/MessageBoardsDebug.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <string>

namespace Zarvo::Meta::Core::Ui {

void CoinsDebug::Install(DI::Container& container, Engine::DebugOptions& options) {
    options.Add(std::string(MessageBoardsDebug::Category), "CoinsTestValue", [&container] {
        const auto manager = container.TryResolve<UIManager>();
        if (!manager) {
            Engine::Debug::LogWarning("UI/CoinsTestValue: there is no UI manager");
            return;
        }
        const std::string id(::Meta::UI::UIPanels::CoinsPanel);
        if (manager->IsShow(id)) {
            if (auto* panel = manager->TryGetPanel<CoinsPanel>(id)) panel->TestValue();
            return;
        }
        // Shown first (early in a run it is not yet), the coins fly once it is up.
        UIManager* ui = manager.get();
        manager->ShowPanel(id, nullptr, nullptr, [ui, id] {
            if (auto* panel = ui->TryGetPanel<CoinsPanel>(id)) panel->TestValue();
        }, false);
    });
}

}  // namespace Zarvo::Meta::Core::Ui
