#pragma once
// The coin balance on the HUD, with coins flying into it. Main thread only.
//
// A caller announces a credit with a CoinsAwaiter on the signal bus and then changes the
// user's coin count (Credit does both, and calls back at once when no shown panel hears the
// announcement). The panel answers the change by bursting up to m_maxItemsCount coin images
// out of the awaiter's tag and flying them one after another to TargetTag; each landing adds
// its share to ShowedCoins and the text counts up to it. The last landing shows exactly the
// credited balance and calls the awaiter's callback. The row of the icon and the balance is
// laid out by m_contentLayoutGroup, at once when a flight starts, so the coins head for where
// the icon is in that frame.
//
// A second announcement before the change releases the first with a warning and its callback.
// A change that starts a flight while another is under way ends the earlier one: its coins go
// back to the pool and its callback runs (the new flight carries what it had not delivered).
// A hide stops every flight where it is, returns the coins to the pool and calls nothing.
//
// Trace: "coins_flight" (docs/TRACE.md).

#include "meta/core/model/user/User.h"
#include "meta/core/pool/ImagePool.h"
#include "meta/core/ui/elements/CoinsAwaiter.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/scene/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/object/Object.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tween/Ease.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Image;
class LayoutGroup;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Zarvo::Meta::Core::Ui {

class CoinsPanelData : public UIPanelData {
public:
    // The anchored position of the panel's content when it shows.
    Engine::Vector2 AnchorPosition;
};

class CoinsPanel : public UiPanel<CoinsPanelData> {
public:
    using CoinsPanelData = Ui::CoinsPanelData;

    static constexpr const char* AwaiterNotClearedWarning =
        "Some awaiter not cleared - mean that you not call User.Coins change. Anim not started. Callback force cellade";

    // The caller protocol: announces the credit and adds `amount` to the user's coins. The
    // callback runs once the coins have landed, or at once when nothing flies: a credit of 0
    // or less, or no shown coins panel listening (one still loading, say).
    static void Credit(DI::SignalBus& signalBus, Model::User::User& user, double amount, Engine::Transform* tag,
                       std::function<void()> callback);

    void ShowPanel(bool showInstance) override;
    void HidePanel(bool hideInstance) override;

    void ReturnItem(Engine::UI::Image* item);
    void OnCoinsAwait(const Elements::CoinsAwaiter& awaiter);
    void OnRealCoinsChanged(double value);
    void OnShowCoinsChanged(double value);
    Engine::Routine ShowCoinsChangedCoroutine(float duration, double targetCoinsValue);
    // Takes 20 coins, announces 20 with no tag and no callback, and gives them back.
    void TestValue();

    // Each coin's share of a credit of `diff` flown as at most `maxCount` coins: shares of
    // diff / count rounded to cents (halves away from zero), the last taking the remainder.
    static std::vector<double> Shares(double diff, int maxCount);

    Engine::Transform* TargetTag() const { return m_targetTag.Get(); }
    const Rx::IReadOnlyReactiveProperty<double>& ShowedCoins() const { return m_showedCoins; }
    // Coins in flight.
    std::size_t FlyingCount() const { return m_createdItems.size(); }

private:
    friend bool RegisterCoinsPanel();

    void FlyCoins(Engine::Transform* tag, double value, double diff);
    // Kills the panel's tweens and returns the coins in flight; the trace says why.
    void StopFlight(const char* reason);
    void SetShownText(double value);

    // Set in the template.
    std::string m_defaultFormat = "0.00";
    Engine::Handle<Engine::Transform> m_targetTag;
    int m_maxItemsCount = 10;
    Engine::Handle<Engine::UI::Text> m_coinsValue;
    Pool::ImagePool m_coinElement;
    Engine::Handle<Engine::UI::RectTransform> m_contentRectTransform;
    Engine::Handle<Engine::UI::LayoutGroup> m_contentLayoutGroup;
    float m_waitTime = 0.4f;
    Engine::Vector2 m_explosionRadius{150.0f, 150.0f};
    float m_flyTime = 1.1f;
    Tween::Ease m_animType = Tween::Ease::OutSine;
    float m_minFlyInterval = 0.05f;
    float m_maxFlyInterval = 0.08f;
    Engine::Handle<Engine::ParticleSystem> m_increaseFXParticleSystem;

    // From the container.
    std::shared_ptr<Model::User::User> m_user;
    std::shared_ptr<DI::SignalBus> m_signalBus;

    std::optional<Elements::CoinsAwaiter> m_lastAwaiter;
    // The callback of the flight under way, run when its last coin lands.
    std::function<void()> m_flightCallback;
    std::vector<Engine::Handle<Engine::UI::Image>> m_createdItems;
    Engine::RoutineHandle m_showCoinsChangedCoroutine;
    double m_lastCoinsCount = 0.0;
    Rx::ReactiveProperty<double> m_showedCoins{0.0};
    DI::SignalSubscription m_awaiterSubscription;
};

}  // namespace Zarvo::Meta::Core::Ui
