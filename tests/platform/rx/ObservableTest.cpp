/*
 * Pushes values through operator chains on a subject and checks what reaches the subscriber, when
 * completion arrives and whether the source is left without observers. Values travel from the
 * subject through each operator to the callbacks, while disposing a subscription cuts the chain
 * from the other end. State such as a skip count belongs to a subscription and not to the
 * observable it came from.
 */
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rx::Subject;
using Rx::Subscription;

// The filter sees the numbers before they become text: of 1 to 5 only 2 and 4 pass, giving "#2"
// and "#4".
TEST(Observable, WhereAndSelectChain) {
    Subject<int> numbers;
    std::vector<std::string> heard;
    Subscription s = numbers.AsObservable()
                         .Where([](int v) { return v % 2 == 0; })
                         .Select([](int v) { return "#" + std::to_string(v); })
                         .Subscribe([&](const std::string& v) { heard.push_back(v); });
    for (int v = 1; v <= 5; ++v) numbers.OnNext(v);
    EXPECT_EQ(heard, (std::vector<std::string>{"#2", "#4"}));
}

// Both subscribers share one observable but count separately. The early one drops 1 and 2; the
// late one joins after 1, drops 2 and 3, and hears only 4.
TEST(Observable, EachSubscriptionSkipsOnItsOwn) {
    Subject<int> numbers;
    auto skipped = numbers.AsObservable().Skip(2);
    std::vector<int> early;
    std::vector<int> late;
    Subscription a = skipped.Subscribe([&](int v) { early.push_back(v); });
    numbers.OnNext(1);
    Subscription b = skipped.Subscribe([&](int v) { late.push_back(v); });
    for (int v = 2; v <= 4; ++v) numbers.OnNext(v);
    EXPECT_EQ(early, (std::vector<int>{3, 4}));
    EXPECT_EQ(late, (std::vector<int>{4}));
}

// The second value both arrives and completes the chain, which also detaches it from the subject.
// Disposing afterwards must not complete it a second time.
TEST(Observable, TakeCompletesAndLeavesTheSource) {
    Subject<int> numbers;
    std::vector<int> heard;
    int completions = 0;
    Subscription s = numbers.AsObservable().Take(2).Subscribe([&](int v) { heard.push_back(v); }, [&] { ++completions; });
    for (int v = 1; v <= 4; ++v) numbers.OnNext(v);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(numbers.ObserverCount(), 0u);
    s.Dispose();
    EXPECT_EQ(completions, 1);
}

TEST(Observable, TakeDisposedEarlyNeverCompletes) {
    Subject<int> numbers;
    int completions = 0;
    // Declared ahead of the assignment because the callback refers to it; the subject sends
    // nothing on subscribing, so it is set by the time the callback runs.
    Subscription s;
    // Disposed from inside the last value it takes.
    s = numbers.AsObservable().First().Subscribe([&](int) { s.Dispose(); }, [&] { ++completions; });
    numbers.OnNext(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(numbers.ObserverCount(), 0u);
}

// Completion arrives before any of the five values to skip, and must still get through both
// operators.
TEST(Observable, CompletionPassesThroughOperators) {
    Subject<int> numbers;
    bool completed = false;
    Subscription s = numbers.AsObservable().Skip(5).Where([](int) { return true; }).Subscribe([](int) {}, [&] {
        completed = true;
    });
    numbers.OnCompleted();
    EXPECT_TRUE(completed);
}

TEST(Observable, CreateRunsPerSubscription) {
    int runs = 0;
    int ended = 0;
    // The function runs inside Subscribe, so the first subscriber hears 1 and the second 2. The
    // subscription it returns carries the cleanup to run when that subscriber ends.
    auto source = Rx::Observable<int>::Create([&](Rx::Observer<int> observer) {
        ++runs;
        observer.Next(runs);
        return Subscription([&] { ++ended; });
    });
    std::vector<int> heard;
    {
        Subscription a = source.Subscribe([&](int v) { heard.push_back(v); });
        Subscription b = source.Subscribe([&](int v) { heard.push_back(v); });
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    // Leaving the block destroyed both subscriptions, and each ran its own cleanup.
    EXPECT_EQ(ended, 2);
}

}  // namespace
