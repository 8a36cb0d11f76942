/*
 * Checks a value holder that tells a new subscriber its current value at once and later values
 * only when they differ. Setting a value stores it and notifies the subscribers, unless it equals
 * the one held and the notification is not forced. The cases also cover setting from inside a
 * notification, operators that meet that first value, and an observable whose property is gone.
 */
#include "platform/rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rx::IntReactiveProperty;
using Rx::Subscription;

TEST(ReactiveProperty, NewSubscriberHearsTheCurrentValueAtOnce) {
    Rx::ReactiveProperty<std::string> name("ada");
    std::vector<std::string> heard;
    Subscription s = name.Subscribe([&](const std::string& v) { heard.push_back(v); });
    EXPECT_EQ(heard, std::vector<std::string>{"ada"});
    name.SetValue("bea");
    EXPECT_EQ(heard, (std::vector<std::string>{"ada", "bea"}));
    EXPECT_EQ(name.Value(), "bea");
}

// `heard` begins with the initial value, since subscribing already delivers it.
struct ChangeCase {
    const char* name;
    int initial;
    std::vector<int> sets;
    std::vector<int> heard;
};

class ReactivePropertyChanges : public testing::TestWithParam<ChangeCase> {};

// A value is compared with the one held at that moment, not with all earlier ones, so returning to
// an old value is still a change.
TEST_P(ReactivePropertyChanges, NotifyOnlyOnDistinctValues) {
    const ChangeCase& c = GetParam();
    IntReactiveProperty property(c.initial);
    std::vector<int> heard;
    Subscription s = property.Subscribe([&](int v) { heard.push_back(v); });
    for (int v : c.sets) property.SetValue(v);
    EXPECT_EQ(heard, c.heard);
}

// In "Repeats" the start gives 0, the first 1 is heard and the second dropped, the same goes for
// 2, and the last 1 is heard because 2 was held: 0, 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(Cases, ReactivePropertyChanges,
                         testing::Values(ChangeCase{"NoSets", 3, {}, {3}},
                                         ChangeCase{"SameAsInitial", 3, {3, 3}, {3}},
                                         ChangeCase{"Repeats", 0, {1, 1, 2, 2, 1}, {0, 1, 2, 1}},
                                         ChangeCase{"BackAndForth", 5, {6, 5, 6}, {5, 6, 5, 6}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ReactiveProperty, ForceNotifyTellsEvenAnEqualValue) {
    Rx::BoolReactiveProperty flag(true);
    int calls = 0;
    Subscription s = flag.Subscribe([&](bool) { ++calls; });
    flag.SetValueAndForceNotify(true);
    // One call came from subscribing and one from the forced set.
    EXPECT_EQ(calls, 2);
}

// Skip(1) uses up the 0.5 delivered on subscribing. Setting 0.5 again must stay silent, or it
// would appear ahead of 0.25.
TEST(ReactiveProperty, SkipFirstSeesChangesOnly) {
    Rx::FloatReactiveProperty volume(0.5f);
    std::vector<float> heard;
    Subscription s = volume.AsObservable().Skip(1).Subscribe([&](float v) { heard.push_back(v); });
    volume.SetValue(0.5f);
    volume.SetValue(0.25f);
    volume.SetValue(1.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
}

// A model hands out the read-only view; subscribers cannot set through it.
class Wallet {
public:
    // Returns a reference to a member, so it is valid only as long as the wallet is.
    const Rx::IReadOnlyReactiveProperty<int>& Coins() const { return m_coins; }
    void Earn(int amount) { m_coins.SetValue(m_coins.Value() + amount); }

private:
    IntReactiveProperty m_coins{10};
};

// Hears 10 on subscribing and 15 after earning 5. The last coin is earned after disposing, so 16
// shows in the value but not in the list.
TEST(ReactiveProperty, ReadOnlyViewFollowsTheModel) {
    Wallet wallet;
    std::vector<int> heard;
    Subscription s = wallet.Coins().Subscribe([&](int v) { heard.push_back(v); });
    wallet.Earn(5);
    s.Dispose();
    wallet.Earn(1);
    EXPECT_EQ(heard, (std::vector<int>{10, 15}));
    EXPECT_EQ(wallet.Coins().Value(), 16);
}

// The 9 delivered during Subscribe makes the callback set 3, and that nested change must reach it
// too, although Subscribe has not returned yet. Later 5 leads to 3 in the same way. The nesting
// ends there because 3 is not above the limit.
TEST(ReactiveProperty, ValueSetInTheFirstCallReachesTheSubscriberToo) {
    IntReactiveProperty level(9);
    std::vector<int> heard;
    // Clamps to at most 3 from inside its own notification, the first one included.
    Subscription clamp = level.Subscribe([&](int v) {
        heard.push_back(v);
        if (v > 3) level.SetValue(3);
    });
    level.SetValue(5);
    EXPECT_EQ(heard, (std::vector<int>{9, 3, 5, 3}));
    EXPECT_EQ(level.Value(), 3);
}

// The 7 held at the start is the one value First takes, so the chain completes within Subscribe
// and 8 finds no observer.
TEST(ReactiveProperty, FirstTakesTheCurrentValueAndLeaves) {
    IntReactiveProperty score(7);
    std::vector<int> heard;
    bool completed = false;
    Subscription s = score.AsObservable().First().Subscribe([&](int v) { heard.push_back(v); }, [&] { completed = true; });
    score.SetValue(8);
    EXPECT_EQ(heard, std::vector<int>{7});
    EXPECT_TRUE(completed);
    EXPECT_EQ(score.ObserverCount(), 0u);
}

TEST(ReactiveProperty, ObservableOutlivingThePropertySubscribesToNothing) {
    // The property is a temporary and is destroyed at the end of this statement; only the
    // observable remains.
    Rx::Observable<double> observable = Rx::DoubleReactiveProperty(1.0).AsObservable();
    int calls = 0;
    Subscription s = observable.Subscribe([&](double) { ++calls; });
    EXPECT_EQ(calls, 0);
    // The subscription comes back already ended, so a caller can tell that nothing will arrive.
    EXPECT_TRUE(s.IsDisposed());
}

}  // namespace
