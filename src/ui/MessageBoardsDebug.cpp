/*
 * Adds one debug action per message-board id, each showing that board with no data.
 */
#include "ui/MessageBoardsDebug.h"

#include "platform/data/DebugOptions.h"
#include "platform/di/Container.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <string>

void MessageBoardsDebug::Install(DI::Container& container, Engine::DebugOptions& options) {
    for (const auto& constant : Meta::UI::UIPanels::Constants()) {
        if (!Meta::UI::UIPanels::IsMessageBoard(constant.id)) continue;
        // The id is copied into the action; the container is held by reference and asked again at
        // each use.
        options.Add(std::string(Category), "Show " + std::string(constant.name), [&container, id = std::string(constant.id)] {
            if (const auto manager = container.TryResolve<UIManager>()) manager->ShowMessage(id, nullptr);
        });
    }
}
