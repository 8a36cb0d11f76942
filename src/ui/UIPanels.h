#pragma once
// The ids of the known panels: each the 32-hex-digit GUID of the panel's template in the
// catalogue. A panel-id provider for the UI manager.

#include <array>
#include <span>
#include <string_view>

// Each panel id once, as X(name, id): the list below makes both the named constants and
// Constants(), so a panel id is added here and nowhere else.
#define SANDART_UI_PANEL_IDS(X)                                     \
    X(BonusProgressGiftPanel, "4b2a6d868f9cf4312880843119589477") \
    X(DebugPanel, "96f5c6872e1e9402780bfdd95f3db609")             \
    X(LosePanel, "b7d00f8abd0d2405786e0a6bb215ad2c")              \
    X(MenuPanel, "d4876a922262b4097803be66e6f555fa")              \
    X(RestartPanel, "68eaf4e5765014c6a930f0a3200ca270")           \
    X(WinPanel, "f1185a237a0494c0684d9092bce9fc5b")               \
    X(PausePanel, "fff71881a20241ef8b5cbbce75364ebe")             \
    X(ConfirmPopup, "52f3787e04b2a422bbdaa211282c48e0")           \
    X(DialoguePopup, "db9a9b325ede14b868c9b31ad007e5cd")          \
    X(NotificationPopup, "65407dee9c6ac410a96a3d01c8931c1f")      \
    X(FortuneWheelPanel, "dba243e1826734b4bb7e7b299df7e416")      \
    X(GiftsPanel, "3448d6e2511b841458b44b37a2e719bd")             \
    X(LootboxPanel, "dfa58d9ff43864a0fbbf0ed8c105f4ce")           \
    X(AndroidRateUsPanel, "7754cb1dcf57d47e39b8ae8fd31188d1")     \
    X(ResultPanel, "007c4070b9869462dacbaf6f0a04eaed")            \
    X(AccuracyWidget, "bd404a674dbd544d0b6a3b85b19f7421")         \
    X(MoneyProfitPanel, "793dba5c0bdc44124b0f2a1e1f3925d6")       \
    X(StarsPanel, "f619107db691344a6a2a9f8ed60c6436")             \
    X(CoinsPanel, "15d617a8cbbb645e5bd1aa43a77f8057")             \
    X(ShopPanel, "f9f96188361c546bcb2aeb68379510af")              \
    X(LevelMapPanel, "616bbd98feb964c30a84b191451b2674")

namespace Meta::UI {

class UIPanels {
public:
    UIPanels() = delete;

#define SANDART_UI_PANEL_CONSTANT(name, id) static constexpr std::string_view name = id;
    SANDART_UI_PANEL_IDS(SANDART_UI_PANEL_CONSTANT)
#undef SANDART_UI_PANEL_CONSTANT

    // One constant by its name.
    struct Constant {
        // The constant's identifier, typed by hand in the table, so renaming a constant does not
        // change it.
        std::string_view name;
        std::string_view id;
    };

    // Every constant, in declaration order.
    static std::span<const Constant> Constants() {
#define SANDART_UI_PANEL_ENTRY(name, id) Constant{#name, name},
        static constexpr std::array constants{SANDART_UI_PANEL_IDS(SANDART_UI_PANEL_ENTRY)};
#undef SANDART_UI_PANEL_ENTRY
        return constants;
    }

    // Exact, case-sensitive comparisons.
    static bool IsMessageBoard(std::string_view panelId);
    // True for CoinsPanel alone; ShopPanel, for example, is in neither group.
    static bool IsHud(std::string_view panelId);
};

}  // namespace Meta::UI

#undef SANDART_UI_PANEL_IDS
