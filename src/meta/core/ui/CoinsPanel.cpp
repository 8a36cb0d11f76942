/*
 * Shows the user's balance and animates credits into it. A CoinsAwaiter from the signal bus waits
 * in m_lastAwaiter until the user's coin count changes; OnRealCoinsChanged then pairs the two and
 * starts a flight, or passes the value straight to m_showedCoins when nothing was announced.
 * Landing coins raise m_showedCoins, and its subscription runs the routine that counts the text
 * up. The announcement therefore has to precede the balance change. The tweens of a flight have
 * the panel as their target, which lets StopFlight end them together on a hide or a replacement.
 */
#include "meta/core/ui/CoinsPanel.h"

#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace Zarvo::Meta::Core::Ui {

// A friend of the panel, since the fields it names are private. The quoted names are the keys
// content uses, so renaming one breaks templates that write the old key. The && chain stops at the
// first registration that yields false.
bool RegisterCoinsPanel() {
    using C = CoinsPanel;
    using E = Tween::Ease;
    return Reflect::RegisterEnum<E>(
               "Ease", {{"Linear", int(E::Linear)},         {"InSine", int(E::InSine)},
                        {"OutSine", int(E::OutSine)},       {"InOutSine", int(E::InOutSine)},
                        {"InQuad", int(E::InQuad)},         {"OutQuad", int(E::OutQuad)},
                        {"InOutQuad", int(E::InOutQuad)},   {"InCubic", int(E::InCubic)},
                        {"OutCubic", int(E::OutCubic)},     {"InOutCubic", int(E::InOutCubic)},
                        {"InQuart", int(E::InQuart)},       {"OutQuart", int(E::OutQuart)},
                        {"InOutQuart", int(E::InOutQuart)}, {"InQuint", int(E::InQuint)},
                        {"OutQuint", int(E::OutQuint)},     {"InOutQuint", int(E::InOutQuint)},
                        {"InExpo", int(E::InExpo)},         {"OutExpo", int(E::OutExpo)},
                        {"InOutExpo", int(E::InOutExpo)},   {"InCirc", int(E::InCirc)},
                        {"OutCirc", int(E::OutCirc)},       {"InOutCirc", int(E::InOutCirc)},
                        {"InBack", int(E::InBack)},         {"OutBack", int(E::OutBack)},
                        {"InOutBack", int(E::InOutBack)},   {"InElastic", int(E::InElastic)},
                        {"OutElastic", int(E::OutElastic)}, {"InOutElastic", int(E::InOutElastic)},
                        {"InBounce", int(E::InBounce)},     {"OutBounce", int(E::OutBounce)},
                        {"InOutBounce", int(E::InOutBounce)}}) &&
           Reflect::Register<CoinsPanelData>("CoinsPanelData").Field("AnchorPosition", &CoinsPanelData::AnchorPosition) &&
           Reflect::Register<C>("CoinsPanel")
               .Base<UIPanel>()
               .Field("m_defaultFormat", &C::m_defaultFormat)
               .Field("m_targetTag", &C::m_targetTag)
               .Field("m_maxItemsCount", &C::m_maxItemsCount)
               .Field("m_coinsValue", &C::m_coinsValue)
               .Field("m_coinElement", &C::m_coinElement)
               .Field("m_contentRectTransform", &C::m_contentRectTransform)
               .Field("m_contentLayoutGroup", &C::m_contentLayoutGroup)
               .Field("m_waitTime", &C::m_waitTime)
               .Field("m_explosionRadius", &C::m_explosionRadius)
               .Field("m_flyTime", &C::m_flyTime)
               .Field("m_animType", &C::m_animType)
               .Field("m_minFlyInterval", &C::m_minFlyInterval)
               .Field("m_maxFlyInterval", &C::m_maxFlyInterval)
               .Field("m_increaseFXParticleSystem", &C::m_increaseFXParticleSystem)
               .Inject("User", &C::m_user)
               .Inject("SignalBus", &C::m_signalBus)
               .Method("TestValue", &C::TestValue);
}

namespace {

// Initialised at static initialisation, so the types are registered without an explicit call.
const bool registered = RegisterCoinsPanel();

// Cents, halves away from zero (std::round rounds them so).
double RoundToCents(double value) { return std::round(value * 100.0) / 100.0; }

// The digits after the point of a "0.00"-style format.
int Decimals(const std::string& format) {
    // "0.00" has size 4 and its point at index 1, giving 4 - 1 - 1 = 2; "0" has no point and gives
    // 0. Every character after the point is counted, so nothing but digits should follow it.
    const std::size_t point = format.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
}

// Works on its own copy, for the trace; the flight keeps the exact shares, whose last one may
// carry floating-point residue.
std::vector<double> RoundedShares(std::vector<double> shares) {
    for (double& share : shares) share = RoundToCents(share);
    return shares;
}

}  // namespace

void CoinsPanel::Credit(DI::SignalBus& signalBus, Model::User::User& user, double amount, Engine::Transform* tag,
                        std::function<void()> callback) {
    // Nothing flies without a change, nor without a shown panel to hear the announcement.
    const bool heard = amount > 0.0 && signalBus.SubscriberCount<Elements::CoinsAwaiter>() != 0;
    // Fired before the balance changes, because OnRealCoinsChanged looks for a waiting awaiter. In
    // the other order the new balance would appear without a flight and the awaiter would be left
    // for the next change.
    if (heard) signalBus.Fire(Elements::CoinsAwaiter(amount, tag, callback));
    user.SetCoinsCount(user.CoinsCount() + amount);
    if (!heard && callback) callback();
}

// One coin per whole unit of `diff`, at least one and at most `maxCount`. A credit of 0.5 flies as
// one coin of 0.5, 2.7 as two coins of 1.35, and 20 with a limit of 10 as ten coins of 2.
std::vector<double> CoinsPanel::Shares(double diff, int maxCount) {
    // Clamped before the cast: a huge credit does not overflow the count.
    const double clamped = std::clamp(std::trunc(diff), 1.0, static_cast<double>(std::max(1, maxCount)));
    const int count = static_cast<int>(clamped);
    const double share = RoundToCents(diff / count);
    std::vector<double> shares(static_cast<std::size_t>(count), share);
    // Rounding can miss the total either way, and the last coin absorbs it. For 20 over 7 coins
    // the share is 2.86, seven of them make 20.02, and the last coin becomes 2.84.
    shares.back() = share + (diff - share * count);
    return shares;
}

void CoinsPanel::ShowPanel(bool showInstance) {
    UiPanel::ShowPanel(showInstance);
    // Set before the subscriptions below, so a delivery of this same balance through
    // OnShowCoinsChanged returns early, with no count-up or particles just for showing the panel.
    m_lastCoinsCount = m_user ? m_user->CoinsCount() : 0.0;
    SetShownText(m_lastCoinsCount);
    if (m_signalBus) {
        m_awaiterSubscription = m_signalBus->Subscribe<Elements::CoinsAwaiter>(
            [this](const Elements::CoinsAwaiter& awaiter) { OnCoinsAwait(awaiter); });
    }
    if (m_user) Subscribe(m_user->CoinsCountReactive(), [this](const double& value) { OnRealCoinsChanged(value); });
    Subscribe(m_showedCoins, [this](const double& value) { OnShowCoinsChanged(value); });
    // Without data the content keeps its authored place.
    if (Data()) {
        if (Engine::UI::RectTransform* content = m_contentRectTransform.Get()) {
            content->SetAnchoredPosition(Data()->AnchorPosition);
        }
    }
}

// Dropping the callbacks and coins loses no money: the user's balance was changed before the
// flight began, and the next ShowPanel reads it afresh.
void CoinsPanel::HidePanel(bool hideInstance) {
    StopFlight("hide");
    m_flightCallback = nullptr;
    // An announcement the panel can no longer answer is dropped with the rest.
    m_lastAwaiter.reset();
    // From here on this panel no longer counts as a subscriber for Credit, which then calls back
    // at once if nobody else listens.
    m_awaiterSubscription.Dispose();
    UiPanel::HidePanel(hideInstance);
}

void CoinsPanel::ReturnItem(Engine::UI::Image* item) {
    std::erase(m_createdItems, Engine::Handle<Engine::UI::Image>(item));
    // Null when the coin was destroyed in flight and its handle came back empty; then there is
    // nothing to give to the pool.
    if (item != nullptr) m_coinElement.Return(item);
}

void CoinsPanel::OnCoinsAwait(const Elements::CoinsAwaiter& awaiter) {
    if (m_lastAwaiter) {
        Engine::Debug::LogWarning("{}", AwaiterNotClearedWarning);
        // Copied out first, since the reset destroys the awaiter that holds it.
        const std::function<void()> callback = m_lastAwaiter->Callback();
        m_lastAwaiter.reset();
        if (callback) callback();
    }
    m_lastAwaiter = awaiter;
}

void CoinsPanel::OnRealCoinsChanged(double value) {
    if (!m_lastAwaiter) {
        m_showedCoins.SetValue(value);
        return;
    }
    // The slot is free before anything is called back, so a callback may announce again.
    const Elements::CoinsAwaiter awaiter = std::move(*m_lastAwaiter);
    m_lastAwaiter.reset();
    // Measured from what is shown, not from the previous balance, so undelivered shares are
    // included. If 100 rises to 120 as ten coins of 2 and three have landed, 106 is shown; a
    // further credit of 10 makes the balance 130 and the new flight carries 24.
    const double diff = value - m_showedCoins.Value();
    if (!(diff > 0.0)) {
        m_showedCoins.SetValue(value);
        if (awaiter.Callback()) awaiter.Callback()();
        return;
    }
    // An earlier flight ends here: its callback runs, and the new flight carries the shares it
    // had not delivered.
    std::function<void()> earlier = std::exchange(m_flightCallback, awaiter.Callback());
    // Must come before FlyCoins: it kills the tweens that target this panel and empties
    // m_createdItems, which would otherwise take the new flight's coins with them.
    StopFlight("replaced");
    FlyCoins(awaiter.Tag(), value, diff);
    // Called last, when the new flight is fully set up, so a callback that credits again can
    // replace that flight in the usual way.
    if (earlier) earlier();
}

// Starts one independent sequence per coin: a short pause, the burst, a growing wait, then the
// move to the target. `value` is the final balance, and `diff` the part still to be shown.
void CoinsPanel::FlyCoins(Engine::Transform* tag, double value, double diff) {
    const std::vector<double> shares = Shares(diff, m_maxItemsCount);
    Engine::Trace::Write("coins_flight", {{"phase", "start"},
                                          {"panel", PanelId()},
                                          {"count", shares.size()},
                                          {"shares", RoundedShares(shares)},
                                          {"value", value}});
    // Laid out before the coins read where they land.
    if (Engine::UI::LayoutGroup* row = m_contentLayoutGroup.Get()) row->Rebuild();
    const Engine::Transform* target = m_targetTag.Get();
    float stagger = 0.0f;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        Engine::UI::Image* coin = m_coinElement.Rent();
        if (coin == nullptr) break;
        // Listed as soon as it is rented, so that StopFlight can return it to the pool.
        m_createdItems.emplace_back(coin);
        Engine::Transform& transform = coin->GetTransform();
        Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(transform);
        // A pooled coin may still stand where its last flight ended, so it is placed anew: at the
        // tag, or at its anchored origin without one.
        if (tag != nullptr) {
            transform.SetPosition(tag->Position());
        } else if (rect != nullptr) {
            rect->SetAnchoredPosition(Engine::Vector2::Zero);
        }
        const Engine::Vector3 onSphere = Engine::Random::OnUnitSphere();
        // Dropping z projects the sphere onto an ellipse with m_explosionRadius as its half axes.
        // With the default radius, the point (0.6, 0, 0.8) becomes a burst of (90, 0).
        const Engine::Vector2 burst{onSphere.x * m_explosionRadius.x, onSphere.y * m_explosionRadius.y};
        // Accumulates over the loop: with the default range the tenth coin waits 0.5 to 0.8
        // seconds. The intervals must not be negative, or the last coin could land before others
        // and end the flight early.
        stagger += Engine::Random::Range(m_minFlyInterval, m_maxFlyInterval);
        const Engine::Vector3 from = transform.Position();
        // The coin keeps its own depth. Without a target it returns to where it stood before the
        // burst.
        const Engine::Vector3 to = target != nullptr ? Engine::Vector3(target->Position().x, target->Position().y, from.z) : from;

        auto sequence = Tween::Sequence::Create();
        sequence.SetTarget(this);
        sequence.AppendInterval(0.03f);
        if (rect != nullptr) {
            sequence.Append(Tween::DoAnchorPos(*rect, rect->AnchoredPosition() + burst, m_waitTime).SetEase(Tween::Ease::OutCirc));
        }
        // Placed after the burst, so the coins spread out together and then leave one by one.
        sequence.AppendInterval(stagger);
        sequence.Append(Tween::DoMove(transform, to, m_flyTime).SetEase(m_animType));
        const bool last = i + 1 == shares.size();
        const double share = shares[i];
        // The coin is held by handle because it may be destroyed before it lands.
        sequence.AppendCallback([this, coin = Engine::Handle<Engine::UI::Image>(coin), share, last, value, i] {
            // The last coin shows the credited balance itself, not a sum of rounded shares.
            m_showedCoins.SetValue(last ? value : m_showedCoins.Value() + share);
            Engine::Trace::Write("coins_flight", {{"phase", "land"}, {"panel", PanelId()}, {"index", i},
                                                  {"value", m_showedCoins.Value()}});
            ReturnItem(coin.Get());
            if (!last) return;
            Engine::Trace::Write("coins_flight", {{"phase", "end"}, {"panel", PanelId()}, {"value", value}});
            // Emptied before the call, so a callback that starts another flight does not have its
            // new m_flightCallback wiped.
            const std::function<void()> callback = std::exchange(m_flightCallback, nullptr);
            if (callback) callback();
        });
    }
}

void CoinsPanel::StopFlight(const char* reason) {
    // Killed before the coins go back, so no tween keeps moving a coin that the pool may rent out
    // again. m_flightCallback is left alone; the callers decide whether it runs.
    Tween::Kill(this);
    if (m_createdItems.empty()) return;
    Engine::Trace::Write("coins_flight", {{"phase", "stop"}, {"panel", PanelId()}, {"reason", reason},
                                          {"coins", m_createdItems.size()}});
    std::vector<Engine::Handle<Engine::UI::Image>> items;
    items.swap(m_createdItems);
    for (const auto& item : items) {
        if (Engine::UI::Image* image = item.Get()) m_coinElement.Return(image);
    }
}

void CoinsPanel::OnShowCoinsChanged(double value) {
    if (value == m_lastCoinsCount) return;
    // One count-up at a time, otherwise two routines would write different numbers to the same
    // text.
    StopRoutine(m_showCoinsChangedCoroutine);
    m_showCoinsChangedCoroutine = StartRoutine(ShowCoinsChangedCoroutine(0.5f, value));
}

Engine::Routine CoinsPanel::ShowCoinsChangedCoroutine(float duration, double targetCoinsValue) {
    if (targetCoinsValue > m_lastCoinsCount) {
        Engine::ParticleSystem* fx = m_increaseFXParticleSystem.Get();
        // Coins land in quick succession, so an effect that is already playing is left to run.
        if (fx != nullptr && !fx->IsPlaying()) fx->Play();
        m_lastCoinsCount = targetCoinsValue;
    }
    double start = 0.0;
    if (const Engine::UI::Text* text = m_coinsValue.Get()) {
        const std::string& shown = text->GetText();
        // Counting starts from the text on screen, so a count-up that was cut short goes on from
        // where it stopped. If the text does not begin with a number, `start` stays 0.
        std::from_chars(shown.data(), shown.data() + shown.size(), start);
    }
    double elapsed = 0.0;
    while (elapsed + Engine::Time::kSlack < duration) {
        // Linear over time: from 100 to 102 in 0.5 seconds, the text reads 101.00 after 0.25
        // seconds.
        SetShownText(start + (targetCoinsValue - start) * elapsed / duration);
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    // The loop ends short of the full duration, so the exact target is written here.
    SetShownText(targetCoinsValue);
}

void CoinsPanel::SetShownText(double value) {
    // Just the number of decimals is taken from m_defaultFormat: with "0.00", 1234.5 is shown as
    // 1234.50.
    if (Engine::UI::Text* text = m_coinsValue.Get()) text->SetText(fmt::format("{:.{}f}", value, Decimals(m_defaultFormat)));
}

void CoinsPanel::TestValue() {
    if (!m_user || !m_signalBus) return;
    constexpr double kTestCoins = 20.0;
    // Taken off before the announcement, so this drop meets no waiting awaiter and lowers the
    // shown value directly. From a settled 100 the counter goes to 80, and giving the 20 back
    // yields a difference of 20 to fly.
    m_user->SetCoinsCount(m_user->CoinsCount() - kTestCoins);
    m_signalBus->Fire(Elements::CoinsAwaiter(kTestCoins, nullptr, nullptr));
    m_user->SetCoinsCount(m_user->CoinsCount() + kTestCoins);
}

}  // namespace Zarvo::Meta::Core::Ui
