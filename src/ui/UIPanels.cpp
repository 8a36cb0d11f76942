/*
 * Registers the panel ids as an asset-path provider during static initialisation, and sorts ids
 * into message boards and the HUD by plain comparison.
 */
#include "ui/UIPanels.h"

#include "shell/base/AssetPathProviderAttribute.h"

namespace Meta::UI {
namespace {

const bool marked = AssetPathProviderAttribute::Mark<UIPanels>("UIPanels");

}  // namespace

bool UIPanels::IsMessageBoard(std::string_view panelId) {
    return panelId == ConfirmPopup || panelId == DialoguePopup || panelId == NotificationPopup;
}

bool UIPanels::IsHud(std::string_view panelId) { return panelId == CoinsPanel; }

}  // namespace Meta::UI
