/*
 * Checks that work given to MainThreadDispatcher::Post is run by the main loop in a later frame
 * and not by the posting thread. The tests make a Runtime, then a dispatcher, post through the
 * static function and run frames to drain the queue. Draining comes before the components' Update,
 * and work posted by one thread keeps its order. With no dispatcher alive, Post returns false and
 * the work does not run.
 */
#include "platform/rx_frame/MainThreadDispatcher.h"

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::Time;
using Rx::MainThreadDispatcher;

// Notes, in its Update, how many results had arrived by then.
class ArrivalWatcher : public Engine::Component {
public:
    void Update() override { countsAtUpdate.push_back(arrived->size()); }
    // Must be set before the first frame, because Update reads through it without a check.
    const std::vector<long long>* arrived = nullptr;
    std::vector<std::size_t> countsAtUpdate;
};

TEST(MainThreadDispatcher, RunsWorkPostedFromAnotherThreadEarlyInTheNextFrame) {
    Runtime runtime;
    MainThreadDispatcher dispatcher;
    Rx::Subject<int> results;
    std::vector<long long> arrivedIn;
    Rx::Subscription s = results.Subscribe([&](int) { arrivedIn.push_back(Time::FrameCount()); });
    auto* watcher = Engine::GameObject::Create("Watcher")->AddComponent<ArrivalWatcher>();
    watcher->arrived = &arrivedIn;
    runtime.RunFrames(1);

    std::thread worker([&] { EXPECT_TRUE(MainThreadDispatcher::Post([&] { results.OnNext(42); })); });
    // After the join the post has surely happened while no frame has run, so the checks below do
    // not depend on timing.
    worker.join();
    EXPECT_TRUE(arrivedIn.empty()) << "nothing runs off the main loop";
    EXPECT_EQ(dispatcher.Pending(), 1u);

    runtime.RunFrames(2);
    EXPECT_EQ(arrivedIn, std::vector<long long>{2});
    // One entry per frame: 0 before the post, then 1 already in frame 2.
    EXPECT_EQ(watcher->countsAtUpdate, (std::vector<std::size_t>{0, 1, 1})) << "delivered before Update";
}

TEST(MainThreadDispatcher, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    Runtime runtime;
    MainThreadDispatcher dispatcher;
    std::vector<long long> ran;
    MainThreadDispatcher::Post([&] {
        ran.push_back(Time::FrameCount());
        // Goes to the following frame, so work that posts itself again cannot keep one drain going
        // forever.
        MainThreadDispatcher::Post([&] { ran.push_back(Time::FrameCount()); });
    });
    runtime.RunFrames(3);
    EXPECT_EQ(ran, (std::vector<long long>{1, 2}));
}

TEST(MainThreadDispatcher, KeepsEachThreadsOrderAndLosesNothing) {
    Runtime runtime;
    MainThreadDispatcher dispatcher;
    constexpr int kThreads = 4;
    constexpr int kPosts = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&seen, t] {
            // The vectors are filled during the drain on the main thread, so they need no lock.
            // Threads may interleave, so order is checked per thread.
            for (int i = 0; i < kPosts; ++i) MainThreadDispatcher::Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    for (auto& w : workers) w.join();
    // One frame drains all 4 * 200 = 800 posts.
    runtime.RunFrames(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadDispatcher, PostWithoutADispatcherIsRefused) {
    Runtime runtime;
    {
        MainThreadDispatcher dispatcher;
        EXPECT_TRUE(MainThreadDispatcher::Post([] {}));
    }
    bool ran = false;
    EXPECT_FALSE(MainThreadDispatcher::Post([&] { ran = true; }));
    runtime.RunFrames(1);
    EXPECT_FALSE(ran);
}

}  // namespace
