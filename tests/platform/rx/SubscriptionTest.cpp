/*
 * These tests pin down when dispose actions run, alone and in groups. A counter passed to Counting
 * goes up by one for each action that runs, so the expected numbers show both that an action ran
 * and that it did not run twice. The checks move from one subscription, through moves and
 * re-entry, to composites and then to plain containers, where destruction does the disposing.
 */
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Subscription.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rx::CompositeDisposable;
using Rx::Subscription;

// The action holds a reference to the counter, so the counter must outlive the subscription.
Subscription Counting(int& disposals) {
    return Subscription([&disposals] { ++disposals; });
}

TEST(Subscription, DisposesOnceWhicheverComesFirst) {
    int disposals = 0;
    {
        Subscription s = Counting(disposals);
        s.Dispose();
        s.Dispose();
        EXPECT_TRUE(s.IsDisposed());
    }
    EXPECT_EQ(disposals, 1);

    int moved = 0;
    {
        Subscription a = Counting(moved);
        Subscription b = std::move(a);
        a.Dispose();
        EXPECT_EQ(moved, 0) << "a moved-from subscription holds nothing";
        int replaced = 0;
        b = Counting(replaced);
        EXPECT_EQ(moved, 1) << "assigning over a subscription ends the old one";
        EXPECT_EQ(replaced, 0);
    }
}

TEST(Subscription, DisposeActionThatReachesItselfRunsOnce) {
    int disposals = 0;
    auto holder = std::make_unique<Subscription>();
    *holder = Subscription([&] {
        ++disposals;
        holder->Dispose();
    });
    holder->Dispose();
    EXPECT_EQ(disposals, 1);
}

TEST(CompositeDisposable, DisposesAllAndThenEveryLaterItemAtOnce) {
    int disposals = 0;
    CompositeDisposable composite;
    composite.Add(Counting(disposals));
    Counting(disposals).AddTo(composite);
    EXPECT_EQ(composite.Count(), 2u);
    composite.Dispose();
    EXPECT_EQ(disposals, 2);
    EXPECT_TRUE(composite.IsDisposed());

    // A disposed composite ends the newcomer during Add and stores nothing, hence three disposals
    // and a count of 0.
    composite.Add(Counting(disposals));
    EXPECT_EQ(disposals, 3);
    EXPECT_EQ(composite.Count(), 0u);
}

TEST(CompositeDisposable, ClearDisposesButKeepsAccepting) {
    int disposals = 0;
    CompositeDisposable composite;
    composite.Add(Counting(disposals));
    composite.Clear();
    EXPECT_EQ(disposals, 1);
    composite.Add(Counting(disposals));
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(composite.Count(), 1u);
}

TEST(CompositeDisposable, ItemAddedWhileDisposingIsNotLost) {
    int late = 0;
    CompositeDisposable composite;
    composite.Add(Subscription([&] { composite.Add(Counting(late)); }));
    composite.Dispose();
    EXPECT_EQ(late, 1);
}

// The framework keeps subscriptions per key and ends one key's at a time.
TEST(Subscription, KeyedContainersDisposePerKey) {
    int a = 0;
    int b = 0;
    std::map<std::string, std::vector<Subscription>> byKey;
    byKey["a"].push_back(Counting(a));
    byKey["a"].push_back(Counting(a));
    byKey["b"].push_back(Counting(b));
    byKey.erase("a");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);

    std::map<int, std::vector<std::unique_ptr<Rx::IDisposable>>> erased;
    erased[1].push_back(std::make_unique<Subscription>(Counting(b)));
    auto composite = std::make_unique<CompositeDisposable>();
    composite->Add(Counting(b));
    erased[1].push_back(std::move(composite));
    for (auto& d : erased[1]) d->Dispose();
    // One from the plain subscription and one from inside the composite; byKey["b"] is still alive
    // and adds nothing.
    EXPECT_EQ(b, 2);
}

}  // namespace
