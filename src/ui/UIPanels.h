/*
 * Gives panels fixed ids that code can use by name at compile time, along with a table for walking
 * through them at run time and two tests that group them. The constants are the source for both
 * the table and the tests, so a changed id needs editing only here.
 */
#pragma once
// The ids of the known panels: each the 32-hex-digit GUID of the panel's template in the
// catalogue. A panel-id provider for the UI manager.

#include <array>
#include <string_view>

namespace Meta::UI {

// Serves as a scope for constants and static functions, yet has to be a class because it is passed
// as a template argument when it is marked as a provider.
class UIPanels {
public:
    UIPanels() = delete;

    // The views point at string literals, which last for the whole run, so copies of them can be
    // kept freely.
    static constexpr std::string_view BonusProgressGiftPanel = "4b2a6d868f9cf4312880843119589477";
    static constexpr std::string_view DebugPanel = "96f5c6872e1e9402780bfdd95f3db609";
    static constexpr std::string_view LosePanel = "b7d00f8abd0d2405786e0a6bb215ad2c";
    static constexpr std::string_view MenuPanel = "d4876a922262b4097803be66e6f555fa";
    static constexpr std::string_view RestartPanel = "68eaf4e5765014c6a930f0a3200ca270";
    static constexpr std::string_view WinPanel = "f1185a237a0494c0684d9092bce9fc5b";
    static constexpr std::string_view ConfirmPopup = "52f3787e04b2a422bbdaa211282c48e0";
    static constexpr std::string_view DialoguePopup = "db9a9b325ede14b868c9b31ad007e5cd";
    static constexpr std::string_view NotificationPopup = "65407dee9c6ac410a96a3d01c8931c1f";
    static constexpr std::string_view FortuneWheelPanel = "dba243e1826734b4bb7e7b299df7e416";
    static constexpr std::string_view GiftsPanel = "3448d6e2511b841458b44b37a2e719bd";
    static constexpr std::string_view LootboxPanel = "dfa58d9ff43864a0fbbf0ed8c105f4ce";
    static constexpr std::string_view AndroidRateUsPanel = "7754cb1dcf57d47e39b8ae8fd31188d1";
    static constexpr std::string_view ResultPanel = "007c4070b9869462dacbaf6f0a04eaed";
    static constexpr std::string_view AccuracyWidget = "bd404a674dbd544d0b6a3b85b19f7421";
    static constexpr std::string_view MoneyProfitPanel = "793dba5c0bdc44124b0f2a1e1f3925d6";
    static constexpr std::string_view StarsPanel = "f619107db691344a6a2a9f8ed60c6436";
    static constexpr std::string_view CoinsPanel = "15d617a8cbbb645e5bd1aa43a77f8057";
    static constexpr std::string_view ShopPanel = "f9f96188361c546bcb2aeb68379510af";
    static constexpr std::string_view LevelMapPanel = "616bbd98feb964c30a84b191451b2674";

    // One constant by its name.
    struct Constant {
        // The constant's identifier, typed by hand in the table, so renaming a constant does not
        // change it.
        std::string_view name;
        std::string_view id;
    };
    // Every constant, in declaration order.
    static const std::array<Constant, 20>& Constants();

    // Exact, case-sensitive comparisons.
    static bool IsMessageBoard(std::string_view panelId);
    // True for CoinsPanel alone; ShopPanel, for example, is in neither group.
    static bool IsHud(std::string_view panelId);
};

}  // namespace Meta::UI
