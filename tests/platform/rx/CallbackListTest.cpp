// The dispatch list under subjects, events and signals: changes to the list during a raise,
// and lifetimes that cross a raise.
#include "platform/rx/CallbackList.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using List = Rx::CallbackList<std::function<void(int)>>;

void RaiseWith(const std::shared_ptr<List>& list, int value) {
    List::Raise(list, [value](const auto& callback) { callback(value); });
}

// s0..s2 are added with subscriptions, s3 by number. During the raise of 1, s1 acts once;
// each case lists what that raise and a raise of 2 called.
struct DuringRaise {
    const char* name;
    std::function<void(const std::shared_ptr<List>&, std::vector<Rx::Subscription>&, std::uint64_t s3,
                       std::vector<std::string>&)>
        act;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

class CallbackListChange : public testing::TestWithParam<DuringRaise> {};

TEST_P(CallbackListChange, SkipsOnlyTheRemovedAndDefersTheAdded) {
    auto list = std::make_shared<List>();
    std::vector<std::string> heard;
    std::vector<Rx::Subscription> subs(3);
    bool acted = false;
    std::uint64_t s3 = 0;
    auto record = [&](int i) {
        return [&, i](int value) {
            heard.push_back(fmt::format("s{}:{}", i, value));
            if (i == 1 && !acted) {
                acted = true;
                GetParam().act(list, subs, s3, heard);
            }
        };
    };
    for (int i = 0; i < 3; ++i) subs[i] = List::Add(list, record(i));
    s3 = list->Insert(record(3));

    RaiseWith(list, 1);
    EXPECT_EQ(heard, GetParam().first);
    heard.clear();
    RaiseWith(list, 2);
    EXPECT_EQ(heard, GetParam().second);
    EXPECT_EQ(list->Count(), GetParam().second.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallbackListChange,
    testing::Values(
        DuringRaise{"RemovesItself", [](auto&, auto& subs, auto, auto&) { subs[1].Dispose(); },
                    {"s0:1", "s1:1", "s2:1", "s3:1"}, {"s0:2", "s2:2", "s3:2"}},
        DuringRaise{"RemovesAnEarlierOne", [](auto&, auto& subs, auto, auto&) { subs[0] = Rx::Subscription(); },
                    {"s0:1", "s1:1", "s2:1", "s3:1"}, {"s1:2", "s2:2", "s3:2"}},
        DuringRaise{"RemovesALaterOneByNumber",
                    [](const auto& list, auto&, std::uint64_t s3, auto&) {
                        EXPECT_TRUE(list->Remove(s3));
                        EXPECT_FALSE(list->Remove(s3));
                    },
                    {"s0:1", "s1:1", "s2:1"}, {"s0:2", "s1:2", "s2:2"}},
        DuringRaise{"AddsOne",
                    [](const auto& list, auto& subs, auto, auto& heard) {
                        subs.push_back(List::Add(list, [&heard](int v) { heard.push_back(fmt::format("new:{}", v)); }));
                    },
                    {"s0:1", "s1:1", "s2:1", "s3:1"}, {"s0:2", "s1:2", "s2:2", "s3:2", "new:2"}},
        // The inner raise ends first; the outer one must still find its entries.
        DuringRaise{"RemovesALaterOneThenRaisesAgain",
                    [](const auto& list, auto& subs, auto, auto&) {
                        subs[2].Dispose();
                        RaiseWith(list, 9);
                    },
                    {"s0:1", "s1:1", "s0:9", "s1:9", "s3:9", "s3:1"}, {"s0:2", "s1:2", "s3:2"}},
        DuringRaise{"EndsEverySubscription", [](auto&, auto& subs, auto, auto&) { subs.clear(); },
                    {"s0:1", "s1:1", "s3:1"}, {"s3:2"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CallbackList, LifetimesMayEndInsideARaise) {
    // A callback drops the last owner of the list it is raised from; the rest still run.
    auto list = std::make_shared<List>();
    int after = 0;
    Rx::Subscription killer = List::Add(list, [&](int) { list.reset(); });
    Rx::Subscription other = List::Add(list, [&](int) { ++after; });
    RaiseWith(list, 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(after, 1);
    killer.Dispose();  // outlives the list

    // Freeing a removed callback ends another subscription it owned, once the list is whole.
    auto owner = std::make_shared<List>();
    auto inner = std::make_shared<Rx::Subscription>(List::Add(owner, [&](int) { ++after; }));
    Rx::Subscription outer = List::Add(owner, [inner, &outer](int) { outer.Dispose(); });
    inner.reset();
    RaiseWith(owner, 1);
    RaiseWith(owner, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(owner->Count(), 0u);
}

}  // namespace
