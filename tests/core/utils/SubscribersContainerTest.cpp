// Subscriptions filed by key end per key, in the order they were made.
#include "core/utils/SubscribersContainer.h"

#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Zarvo::Core::Enums::SubscriptionStage;
using Zarvo::Core::Utils::SubscribersContainer;

TEST(SubscribersContainer, FreesOneKeyAtATimeAndKnowsWhenNothingIsLeft) {
    SubscribersContainer container;
    EXPECT_TRUE(container.IsEmpty());
    container.FreeSubscribers(SubscriptionStage::Show);  // a key never used: nothing happens

    Rx::ReactiveProperty<int> value(7);
    Rx::Subject<int> subject;
    std::vector<int> heard;
    container.Subscribe(value, [&heard](int v) { heard.push_back(v); }, SubscriptionStage::Show);
    container.Subscribe(subject, [&heard](int v) { heard.push_back(100 + v); }, SubscriptionStage::Inactive);
    container.Subscribe(subject, [&heard](int v) { heard.push_back(200 + v); });  // under the container itself
    EXPECT_THAT(heard, testing::ElementsAre(7));  // a reactive value speaks at once
    EXPECT_FALSE(container.IsEmpty());

    container.FreeSubscribers(SubscriptionStage::Show);
    value.SetValue(8);
    subject.OnNext(1);
    container.FreeSubscribers();
    subject.OnNext(2);
    EXPECT_FALSE(container.IsEmpty());
    container.FreeSubscribers(SubscriptionStage::Inactive);
    subject.OnNext(3);
    EXPECT_THAT(heard, testing::ElementsAre(7, 101, 201, 102));
    EXPECT_TRUE(container.IsEmpty());
}

}  // namespace
