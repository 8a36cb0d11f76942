// Calling callbacks that may be empty.
#include "core/utils/ActionExtention.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Extensions::ActionExtention;

TEST(ActionExtention, SafeInvokeCallsASetCallbackAndSkipsAnEmptyOne) {
    // Calling an empty std::function directly throws std::bad_function_call, so getting past these
    // two lines shows that both forms, with and without an argument, skip it.
    ActionExtention::SafeInvoke(std::function<void()>());
    ActionExtention::SafeInvoke(std::function<void(int)>(), 3);

    int calls = 0;
    int argument = 0;
    ActionExtention::SafeInvoke(std::function<void()>([&] { ++calls; }));
    ActionExtention::SafeInvoke(std::function<void(int)>([&](int v) { argument = v; }), 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(argument, 3);
}

}  // namespace
