/*
 * Checks how a subject delivers values when its subscribers change things in the middle of a
 * delivery. Callbacks run in subscription order, and from inside one a test disposes a
 * subscription, adds a subscriber or destroys the subject itself. What each callback heard and how
 * many observers remain show whether the rest of the delivery went on undisturbed.
 */
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rx::Subject;
using Rx::Subscription;

// Completion drops the observers, so the 2 sent afterwards reaches nobody. Subscribing to a
// completed subject calls the completion callback at once. The second subscriber gives no such
// callback and simply hears nothing.
TEST(Subject, DeliversInSubscriptionOrderUntilCompleted) {
    Subject<int> subject;
    std::vector<std::string> heard;
    Subscription a = subject.Subscribe([&](int v) { heard.push_back("a" + std::to_string(v)); },
                                       [&] { heard.push_back("a done"); });
    Subscription b = subject.Subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);
    Subscription late = subject.Subscribe([&](int) { heard.push_back("late"); }, [&] { heard.push_back("late done"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a done", "late done"}));
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

// Three subscribers; during the first value, subscriber `who` disposes subscriber `whom`.
struct DisposeCase {
    const char* name;
    int who;
    int whom;
    std::array<int, 3> heardFirst;  // how many of the two values each one heard
};

class SubjectDispose : public testing::TestWithParam<DisposeCase> {};

// The outcome depends on whether the disposed subscriber had its turn: a later one misses even the
// first value and hears 0, while an earlier one, or the disposer itself, has already heard it and
// ends with 1.
TEST_P(SubjectDispose, DuringDeliveryNeitherCrashesNorSkipsTheRest) {
    const DisposeCase& c = GetParam();
    Subject<int> subject;
    std::array<Subscription, 3> subscriptions;
    std::array<int, 3> heard{};
    for (int i = 0; i < 3; ++i) {
        subscriptions[i] = subject.Subscribe([&, i](int value) {
            ++heard[i];
            // Acts on the first value only, so the second one shows the settled list.
            if (value == 1 && i == c.who) subscriptions[c.whom].Dispose();
        });
    }
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(heard, c.heardFirst);
    EXPECT_EQ(subject.ObserverCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubjectDispose,
                         testing::Values(DisposeCase{"Self", 1, 1, {2, 1, 2}},
                                         DisposeCase{"Later", 0, 2, {2, 2, 0}},
                                         DisposeCase{"Earlier", 2, 0, {1, 2, 2}}),
                         [](const auto& p) { return std::string(p.param.name); });

// A default-made subscription counts as disposed, so the first value adds the subscriber and the
// second finds it present. The newcomer misses 1, which was being delivered when it joined, and
// hears 2.
TEST(Subject, SubscriberAddedDuringDeliveryHearsOnlyLaterValues) {
    Subject<int> subject;
    std::vector<int> late;
    Subscription adder;
    Subscription added;
    adder = subject.Subscribe([&](int) {
        if (added.IsDisposed()) added = subject.Subscribe([&](int v) { late.push_back(v); });
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

// The callback frees the subject whose OnNext is still running, and the second subscriber must
// still get the value.
TEST(Subject, SubscriberMayDestroyTheSubjectDuringDelivery) {
    auto subject = std::make_unique<Subject<int>>();
    int after = 0;
    Subscription killer = subject->Subscribe([&](int) { subject.reset(); });
    Subscription other = subject->Subscribe([&](int) { ++after; });
    subject->OnNext(1);
    EXPECT_EQ(after, 1);
    // Both subscriptions now outlive the subject and end without touching it.
}

// On the first value the inner callback counts one, then the outer one disposes itself. Freeing
// that callback releases the inner subscription too, so the second value finds no observers.
TEST(Subject, FreeingADisposedCallbackMayEndAnotherSubscription) {
    Subject<int> subject;
    int heard = 0;
    auto inner = std::make_shared<Subscription>(subject.Subscribe([&](int) { ++heard; }));
    // The callback owns the other subscription; freeing it (after delivery) ends that one.
    Subscription outer = subject.Subscribe([inner, &outer](int) { outer.Dispose(); });
    // Leaves the callback as the only owner of the inner subscription; with this pointer still
    // set, freeing the callback would end nothing.
    inner.reset();
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

}  // namespace
