// The shipped coins panel: shares of a credit, coins flying into the counter, the count-up,
// announcements that are released, and a hide in the middle of a flight.
#include "meta/core/ui/CoinsPanel.h"

#include "platform/di/SignalBus.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/PanelRun.h"
#include "ui/UIPanels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Zarvo::Meta::Core::Model::User::User;
using Zarvo::Meta::Core::Ui::CoinsPanel;
using Zarvo::Meta::Core::Ui::Elements::CoinsAwaiter;

// Runs the coins panel against a real signal bus and a user who starts with 5 coins. Credit goes
// through CoinsPanel's own static function, which changes the balance and takes the callback to
// run when the coins have landed. Tests then step frames and watch FlyingCount, the shown number,
// the text and the callbacks. Show has to come first for coins to fly, because a credit that no
// shown panel hears calls back at once.
constexpr const char* kBalance = "Content/Balance";

class CoinsPanelTest : public UiTesting::PanelRun {
protected:
    // The signal is declared and the user bound before the panel is created, so both are there
    // when the panel looks for them. The balance of 5 is set before that as well, so the first
    // text is "5.00".
    CoinsPanelTest() {
        DI::SignalBusInstaller::Install(m_container);
        m_container.DeclareSignal<CoinsAwaiter>();
        m_container.Bind<User>().FromInstance(m_user);
        m_user->SetCoinsCount(5.0);
        m_bus = m_container.Resolve<DI::SignalBus>();
        m_panel = Create<CoinsPanel>(Meta::UI::UIPanels::CoinsPanel);
    }

    void Show() {
        ASSERT_NE(m_panel, nullptr);
        m_panel->Initialize(nullptr);
        ShowAndWait(*m_panel);
    }
    void Credit(double amount, std::function<void()> callback = nullptr) {
        CoinsPanel::Credit(*m_bus, *m_user, amount, nullptr, std::move(callback));
    }
    // Frames until no coin flies, at most ten seconds.
    void Land() {
        for (int i = 0; i < 600 && m_panel->FlyingCount() != 0; ++i) m_runtime.Frame();
        m_runtime.RunFrames(40);  // the last count-up
    }

    // Declared before m_user, whose initializer uses it. Swapping the two would read an unset
    // pointer.
    std::unique_ptr<StorageTesting::DataModels> m_models = StorageTesting::DataModels::With<>();
    std::shared_ptr<User> m_user = m_models->LoadedUser();
    std::shared_ptr<DI::SignalBus> m_bus;
    CoinsPanel* m_panel = nullptr;
};

// The table fixes the rule: one coin for each whole unit, at least one and at most ten, with
// shares in hundredths and the last coin taking the rest. For 3.5 that is three coins; 3.5 / 3
// rounds to 1.17, and 3.5 - 2 * 1.17 leaves 1.16. For 10.01 nine coins carry 1 and the last
// carries 1.01.
TEST(CoinsPanelShares, CoinsAndSharesOfACredit) {
    struct Case {
        double credit;
        std::vector<double> shares;
    };
    const std::vector<Case> cases = {
        {7.0, std::vector<double>(7, 1.0)},
        {1000.0, std::vector<double>(10, 100.0)},
        {0.5, {0.5}},
        {3.5, {1.17, 1.17, 1.16}},
        {10.01, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1.01}},
        {1e300, std::vector<double>(10, 1e299)},
    };
    for (const Case& c : cases) {
        const std::vector<double> shares = CoinsPanel::Shares(c.credit, 10);
        ASSERT_EQ(shares.size(), c.shares.size()) << c.credit;
        // The tolerance grows with the credit, since a fixed one would mean nothing at 1e300.
        for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.shares[i], 1e-9 * c.credit) << c.credit;
    }
}

TEST_F(CoinsPanelTest, CoinsLandOneByOneAndTheTextEndsOnTheExactBalance) {
    Show();
    EXPECT_EQ(TextAt(*m_panel, kBalance), "5.00");
    // Created before the credit so that the "start" event is recorded too.
    Engine::UI::Testing::TraceRecorder flight("coins_flight");
    int called = 0;
    Credit(10.01, [&] { ++called; });
    EXPECT_EQ(m_panel->FlyingCount(), 10u);
    Land();
    EXPECT_EQ(called, 1);
    // Compared exactly, with no tolerance: adding up ten shares must not leave a rounding error in
    // the shown balance.
    EXPECT_EQ(m_panel->ShowedCoins().Value(), m_user->CoinsCount());
    EXPECT_EQ(TextAt(*m_panel, kBalance), "15.01");
    std::vector<std::string> phases;
    for (const auto& e : flight.Events()) phases.push_back(e["phase"]);
    EXPECT_EQ(phases.front(), "start");
    EXPECT_EQ(std::count(phases.begin(), phases.end(), "land"), 10);
    EXPECT_EQ(phases.back(), "end");
    // The event just before "end" is the last landing, and it must already carry the exact
    // balance.
    EXPECT_EQ(flight.Events()[flight.Events().size() - 2]["value"], m_user->CoinsCount());
}

TEST_F(CoinsPanelTest, EachLandingRestartsTheCountUpFromTheNumberShown) {
    Show();
    // Two coins of 1 each, so the balance goes 5, 6, 7 in two landings.
    Credit(2.0);
    // The first coin lands: the text counts from 5.00 toward 6.00.
    while (m_panel->ShowedCoins().Value() == 5.0) m_runtime.Frame();
    m_runtime.RunFrames(3);
    const std::string midway = TextAt(*m_panel, kBalance);
    EXPECT_GT(std::stod(midway), 5.0);
    EXPECT_LT(std::stod(midway), 6.0);
    while (m_panel->FlyingCount() != 0) m_runtime.Frame();
    // The second landing starts from what was shown, not from 6.00 nor from 5.00.
    const std::string restarted = TextAt(*m_panel, kBalance);
    // The lower bound is the midway text because the first count-up goes on until the second coin
    // lands. A restart from 5.00 would fall below it.
    EXPECT_GE(std::stod(restarted), std::stod(midway));
    EXPECT_LE(std::stod(restarted), 7.0);
    m_runtime.RunFrames(40);
    EXPECT_EQ(TextAt(*m_panel, kBalance), "7.00");
}

TEST_F(CoinsPanelTest, ASecondAnnouncementReleasesTheFirstWithTheWarning) {
    Show();
    std::vector<std::string> called;
    // Fired straight on the bus without a change of balance, so the announcement stays open until
    // the next one pushes it out.
    m_bus->Fire(CoinsAwaiter(3.0, nullptr, [&] { called.push_back("first"); }));
    m_bus->Fire(CoinsAwaiter(3.0, nullptr, [&] { called.push_back("second"); }));
    EXPECT_EQ(called, std::vector<std::string>{"first"});
    EXPECT_TRUE(m_log.Contains(Engine::LogLevel::Warning, CoinsPanel::AwaiterNotClearedWarning));
    EXPECT_EQ(m_panel->FlyingCount(), 0u);
}

TEST_F(CoinsPanelTest, ALowerOrEqualChangeCallsBackAtOnceAndFliesNothing) {
    Show();
    for (const double change : {-2.0, 0.0}) {
        int called = 0;
        m_bus->Fire(CoinsAwaiter(1.0, nullptr, [&] { ++called; }));
        m_user->SetCoinsCount(m_user->CoinsCount() + change);
        // Setting 3 to 3 again is followed by a real drop to 2. The count is checked after both,
        // so the callback must have run exactly once by then.
        if (change == 0.0) m_user->SetCoinsCount(m_user->CoinsCount() - 1.0);
        EXPECT_EQ(called, 1) << change;
        EXPECT_EQ(m_panel->FlyingCount(), 0u) << change;
        EXPECT_EQ(m_panel->ShowedCoins().Value(), m_user->CoinsCount()) << change;
    }
}

TEST_F(CoinsPanelTest, ACreditNoShownPanelHearsCallsBackAtOnce) {
    int called = 0;
    Credit(4.0, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m_user->CoinsCount(), 9.0);
    Show();
    // A credit of nothing calls back at once even with the panel shown, as there is no coin to
    // wait for.
    Credit(0.0, [&] { ++called; });
    EXPECT_EQ(called, 2);
    // Nothing was left announced: the next credit flies without a warning.
    Credit(1.0);
    EXPECT_EQ(m_panel->FlyingCount(), 1u);
    EXPECT_FALSE(m_log.Contains(Engine::LogLevel::Warning, CoinsPanel::AwaiterNotClearedWarning));
}

TEST_F(CoinsPanelTest, ASecondCreditEndsTheFirstFlightAndCallsItBack) {
    Show();
    std::vector<std::string> called;
    Credit(5.0, [&] { called.push_back("first"); });
    m_runtime.RunFrames(20);
    Credit(3.0, [&] { called.push_back("second"); });
    EXPECT_EQ(called, std::vector<std::string>{"first"});
    // The new flight carries what the first had not delivered.
    EXPECT_EQ(m_panel->FlyingCount(), 8u);
    Land();
    EXPECT_EQ(called, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(TextAt(*m_panel, kBalance), "13.00");
}

TEST_F(CoinsPanelTest, HidingMidFlightReturnsTheCoinsAndCallsNothing) {
    Show();
    int called = 0;
    Credit(6.0, [&] { ++called; });
    m_runtime.RunFrames(30);
    // Makes sure the hide really comes in mid-flight. With a coin already landed, the checks below
    // would prove less.
    ASSERT_EQ(m_panel->FlyingCount(), 6u);
    m_panel->HidePanel(true);
    EXPECT_EQ(m_panel->FlyingCount(), 0u);
    // Time for a leftover landing to call back, if the hide had missed one.
    m_runtime.RunFrames(200);
    EXPECT_EQ(called, 0);
    Engine::Transform* coins = m_panel->GetTransform().Find("FlyingCoins");
    ASSERT_NE(coins, nullptr);
    // The coin objects remain under their parent but inactive, ready to be rented again.
    for (int i = 0; i < coins->ChildCount(); ++i) EXPECT_FALSE(coins->GetChild(i)->GetGameObject().ActiveSelf()) << i;
}

TEST_F(CoinsPanelTest, DataPlacesTheContentAndNoDataKeepsItsAuthoredPlace) {
    auto* content = Engine::UI::RectTransform::Of(*m_panel->GetTransform().Find("Content"));
    ASSERT_NE(content, nullptr);
    // Read before the first show, which is the step that could move the content.
    const Engine::Vector2 authored = content->AnchoredPosition();
    Show();
    EXPECT_EQ(content->AnchoredPosition(), authored);
    m_panel->HidePanel(true);
    auto data = std::make_shared<CoinsPanel::CoinsPanelData>();
    data->AnchorPosition = {-300, -400};
    m_panel->Initialize(data);
    m_panel->ShowPanel(true);
    // The data's position replaces the authored one and is not added to it.
    EXPECT_EQ(content->AnchoredPosition(), (Engine::Vector2{-300, -400}));
}

// The icon and the balance sit in a row by the group, laid out again at once when coins fly,
// so they head for where the icon is in that frame.
TEST_F(CoinsPanelTest, TheRowIsLaidOutByItsGroupAndAtOnceWhenCoinsFly) {
    Show();
    auto* group = At<Engine::UI::HorizontalLayoutGroup>(*m_panel, "Content");
    auto* icon = Engine::UI::RectTransform::Of(*m_panel->GetTransform().Find("Content/CoinIcon"));
    auto* balance = Engine::UI::RectTransform::Of(*m_panel->GetTransform().Find(kBalance));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(balance, nullptr);
    Engine::UI::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(icon->AnchoredPosition(), (Engine::Vector2{60, -55}));
    EXPECT_EQ(balance->AnchoredPosition(), (Engine::Vector2{215, -55}));
    EXPECT_EQ(m_panel->TargetTag(), icon);

    // The icon moves from 60 to 80, half of the 40 added. No frame runs between the credit and the
    // check, so the new layout must come from the credit itself.
    group->SetPadding({40, 0, 0, 0});
    Credit(3.0);
    EXPECT_EQ(icon->AnchoredPosition(), (Engine::Vector2{80, -55}));
}

}  // namespace
