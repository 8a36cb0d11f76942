// The debug console's tools: the crash test is offered under "Tools" and crashes a frame
// after it is chosen.
#include "shell/base/DebugTools.h"

#include "platform/data/DebugOptions.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(DebugTools, InstallOffersTheCrashTestUnderTools) {
    DI::Container container;
    Engine::DebugOptions options;
    DebugTools::Install(container, options);

    ASSERT_EQ(options.Actions().size(), 1u);
    EXPECT_EQ(options.Actions().front().category, "Tools");
    EXPECT_EQ(options.Actions().front().name, "TestCrash");
}

TEST(DebugToolsDeathTest, TheCrashTestLogsAndAbortsInTheNextFrame) {
    EXPECT_DEATH(
        {
            Engine::Runtime runtime;
            DI::Container container;
            Engine::DebugOptions options;
            DebugTools::Install(container, options);
            options.Invoke("Tools", "TestCrash");
            std::fputs("still running\n", stderr);
            runtime.Frame();
        },
        "still running(.|\n)*Test crash");
}

}  // namespace
