#include "ui/UIPanels.h"

#include "shell/base/AssetPathProviderAttribute.h"

namespace Meta::UI {
namespace {

const bool marked = AssetPathProviderAttribute::Mark<UIPanels>("UIPanels");

}  // namespace

const std::array<UIPanels::Constant, 20>& UIPanels::Constants() {
    static const std::array<Constant, 20> constants = {{
        {"BonusProgressGiftPanel", BonusProgressGiftPanel},
        {"DebugPanel", DebugPanel},
        {"LosePanel", LosePanel},
        {"MenuPanel", MenuPanel},
        {"RestartPanel", RestartPanel},
        {"WinPanel", WinPanel},
        {"ConfirmPopup", ConfirmPopup},
        {"DialoguePopup", DialoguePopup},
        {"NotificationPopup", NotificationPopup},
        {"FortuneWheelPanel", FortuneWheelPanel},
        {"GiftsPanel", GiftsPanel},
        {"LootboxPanel", LootboxPanel},
        {"AndroidRateUsPanel", AndroidRateUsPanel},
        {"ResultPanel", ResultPanel},
        {"AccuracyWidget", AccuracyWidget},
        {"MoneyProfitPanel", MoneyProfitPanel},
        {"StarsPanel", StarsPanel},
        {"CoinsPanel", CoinsPanel},
        {"ShopPanel", ShopPanel},
        {"LevelMapPanel", LevelMapPanel},
    }};
    return constants;
}

bool UIPanels::IsMessageBoard(std::string_view panelId) {
    return panelId == ConfirmPopup || panelId == DialoguePopup || panelId == NotificationPopup;
}

bool UIPanels::IsHud(std::string_view panelId) { return panelId == CoinsPanel; }

}  // namespace Meta::UI
