// Signal delivery: order, changes to the subscriber list during delivery, and declaration errors.
#include "platform/di/SignalBus.h"

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx/CompositeDisposable.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;

struct LevelStarted {
    int index = 0;
};
struct Paused {};
struct NeverDeclared {};

// LevelStarted is the one signal type here with a registered name. The bus errors checked below
// print it as 'LevelStarted', while Paused and NeverDeclared, which are not registered, appear
// with their '(anonymous namespace)::' prefix.
const bool registered = Reflect::Register<LevelStarted>("LevelStarted");

class SignalBusTest : public ::testing::Test {
protected:
    // Install must run before the two declarations: DeclareSignal on a container without a bus
    // only logs an error, as noBus shows in the undeclared-signal test.
    SignalBusTest() {
        DI::SignalBusInstaller::Install(m_container);
        m_container.DeclareSignal<LevelStarted>();
        m_container.DeclareSignal<Paused>();
        m_bus = m_container.Resolve<DI::SignalBus>();
    }

    DI::Container m_container;
    std::shared_ptr<DI::SignalBus> m_bus;
    std::vector<std::string> m_heard;
    LogCapture m_log;
};

TEST_F(SignalBusTest, DeliversInSubscriptionOrderWithThePayload) {
    // The four handles are kept in locals because destroying a subscription ends it. A handler may
    // take the payload or no argument at all; both kinds share one delivery order.
    auto a = m_bus->Subscribe<LevelStarted>([&](const LevelStarted& e) { m_heard.push_back(fmt::format("a{}", e.index)); });
    auto b = m_bus->Subscribe<LevelStarted>([&] { m_heard.push_back("b"); });
    auto c = m_bus->Subscribe<Paused>([&] { m_heard.push_back("paused"); });
    auto d = m_bus->Subscribe<LevelStarted>([&](const LevelStarted& e) { m_heard.push_back(fmt::format("d{}", e.index)); });

    EXPECT_TRUE(m_bus->Fire(LevelStarted{7}));
    EXPECT_TRUE(m_bus->Fire<Paused>());
    // "paused" subscribed third but is heard last, because the order of subscription counts only
    // among subscribers to the same signal and Paused is fired second.
    EXPECT_EQ(m_heard, (std::vector<std::string>{"a7", "b", "d7", "paused"}));
    EXPECT_EQ(m_container.Resolve<DI::SignalBus>(), m_bus);  // one bus per container
}

// Subscribers s0..s3; during the first delivery s1 acts. Each case lists who heard the
// first signal and who heard a second one.
struct DuringDelivery {
    const char* name;
    // Runs inside the handler of s1, with the bus, the four handles and the log of who heard, so
    // it can change the subscriber list while the bus is still going through it.
    std::function<void(DI::SignalBus&, std::vector<DI::SignalSubscription>&, std::vector<std::string>&)> act;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

class DeliveryChangeTest : public SignalBusTest, public ::testing::WithParamInterface<DuringDelivery> {};

TEST_P(DeliveryChangeTest, IsSafeAndSkipsOnlyTheRemoved) {
    // Filled one by one below, while each handler holds the vector by reference, so s1 can reach
    // handles that were assigned after its own.
    std::vector<DI::SignalSubscription> subs(4);
    bool acted = false;
    for (int i = 0; i < 4; ++i) {
        subs[i] = m_bus->Subscribe<LevelStarted>([&, i] {
            m_heard.push_back(fmt::format("s{}", i));
            if (i == 1 && !acted) {
                // Set before act runs, because act may drop the very subscription this handler
                // belongs to. The handler reads none of its captures after act returns. The flag
                // also keeps the second Fire from repeating the change.
                acted = true;
                GetParam().act(*m_bus, subs, m_heard);
            }
        });
    }
    m_bus->Fire<LevelStarted>();
    EXPECT_EQ(m_heard, GetParam().first);
    m_heard.clear();
    m_bus->Fire<LevelStarted>();
    EXPECT_EQ(m_heard, GetParam().second);
}

// The last argument turns the name field into the test's suffix, so names must be unique and made
// of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Changes, DeliveryChangeTest,
    ::testing::Values(
        DuringDelivery{"DisposesItself", [](auto&, auto& subs, auto&) { subs[1].Dispose(); },
                       {"s0", "s1", "s2", "s3"}, {"s0", "s2", "s3"}},
        DuringDelivery{"UnsubscribesALaterOneByToken",
                       [](DI::SignalBus& bus, auto& subs, auto&) {
                           // s2 has not been reached when s1 removes it, so it misses the current
                           // delivery as well as the next one.
                           EXPECT_TRUE(bus.Unsubscribe<LevelStarted>(subs[2].Token()));
                       },
                       {"s0", "s1", "s3"}, {"s0", "s1", "s3"}},
        DuringDelivery{"DestroysAnEarlierOne", [](auto&, auto& subs, auto&) { subs[0] = DI::SignalSubscription(); },
                       {"s0", "s1", "s2", "s3"}, {"s1", "s2", "s3"}},
        DuringDelivery{"SubscribesANewOne",
                       [](DI::SignalBus& bus, auto& subs, auto& heard) {
                           // Storing the handle in subs keeps the new subscription alive until the
                           // second Fire. It is absent from the first list because a delivery does
                           // not reach subscribers added while it runs.
                           subs.push_back(bus.Subscribe<LevelStarted>([&heard] { heard.push_back("new"); }));
                       },
                       {"s0", "s1", "s2", "s3"}, {"s0", "s1", "s2", "s3", "new"}},
        DuringDelivery{"ClearsEveryone", [](auto&, auto& subs, auto&) { subs.clear(); }, {"s0", "s1"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SignalBusTest, UndeclaredSignalsAreErrorsNamingTheSignal) {
    // A bus of its own with nothing declared on it, unlike m_bus, so even LevelStarted is unknown
    // here.
    DI::SignalBus bus;
    EXPECT_FALSE(bus.Fire(LevelStarted{1}));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Fired the undeclared signal 'LevelStarted'"));
    auto sub = bus.Subscribe<NeverDeclared>([] {});
    EXPECT_FALSE(sub.IsActive());
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Subscribed to the undeclared signal '(anonymous namespace)::NeverDeclared'"));

    DI::Container noBus;
    noBus.DeclareSignal<Paused>();
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Cannot declare the signal '(anonymous namespace)::Paused': no SignalBus"));

    // The temporary subscription lives until the end of the full expression, so its token still
    // refers to a live LevelStarted subscription when Unsubscribe<Paused> rejects it for the wrong
    // signal type.
    EXPECT_FALSE(m_bus->Unsubscribe<Paused>(m_bus->Subscribe<LevelStarted>([] {}).Token()));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Unsubscribe<(anonymous namespace)::Paused> was given a subscription to 'LevelStarted'"));
}

TEST_F(SignalBusTest, SubscriptionsOutliveTheBusAndJoinComposites) {
    Rx::CompositeDisposable bag;
    // AddTo hands the subscription to the bag; otherwise the temporary would end with this
    // statement. Disposing the bag then ends it, so the second Fire adds nothing.
    m_bus->Subscribe<Paused>([&] { m_heard.push_back("bag"); }).AddTo(bag);
    m_bus->Fire<Paused>();
    bag.Dispose();
    m_bus->Fire<Paused>();
    EXPECT_EQ(m_heard, (std::vector<std::string>{"bag"}));

    // Made outside the container so that this pointer is the only owner the test holds and reset()
    // in the killer handler can destroy the bus.
    auto bus = std::make_shared<DI::SignalBus>();
    bus->DeclareSignal<Paused>();
    auto kept = bus->Subscribe<Paused>([] {});
    // A subscriber that destroys the bus mid-delivery; the rest still hear it.
    auto killer = bus->Subscribe<Paused>([&] { bus.reset(); });
    auto after = bus->Subscribe<Paused>([&] { m_heard.push_back("after"); });
    bus->Fire<Paused>();
    EXPECT_EQ(bus, nullptr);
    // m_heard still starts with "bag" from the first half, so only the last entry is checked.
    EXPECT_EQ(m_heard.back(), "after");
    // A handle that outlives its bus reports itself inactive, and disposing it must still return
    // normally. The destructors of the three handles meet the same situation at the end of the
    // test.
    EXPECT_FALSE(kept.IsActive());
    kept.Dispose();
}

}  // namespace
