// The ads' notifications reach the player on the shipped notification board, through the UI
// manager of a run composed as the game composes it, and the board goes once its time is up.
#include "core/ads/AdsNotificationSignal.h"
#include "platform/data/Trace.h"
#include "platform/di/SignalBus.h"
#include "shell/ComposedRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kNotificationPopup = "65407dee9c6ac410a96a3d01c8931c1f";

TEST(AdsNotifications, ATryAgainShowsOnTheNotificationBoardAndGoesAfterItsLifetime) {
    std::vector<std::string> states;
    std::vector<std::string> texts;
    Engine::Trace::Listener previous = Engine::Trace::SetListener([&](const Engine::Trace::Json& e) {
        if (e["type"] == "ui_panel_state" && e["panel"] == kNotificationPopup) states.push_back(e["state"]);
        if (e["type"] == "ui_text") texts.push_back(e["text"]);
    });
    ComposedRun run;
    run.Start(SANDART_ASSETS_DIR, {});
    auto bus = run.root->Container().Resolve<DI::SignalBus>();
    ASSERT_TRUE(bus->Fire(Zarvo::Core::Ads::AdsNotificationSignal{"Error, try again", 2.0f}));
    for (int frame = 0; frame < 60; ++frame) run.runtime->Frame();
    EXPECT_THAT(texts, testing::Contains("Error, try again"));
    ASSERT_THAT(states, testing::Contains("show"));
    EXPECT_THAT(states, testing::Not(testing::Contains("hiding")));
    for (int frame = 0; frame < 150; ++frame) run.runtime->Frame();
    EXPECT_THAT(states, testing::Contains("hide"));
    Engine::Trace::SetListener(previous);
    run.Reset();
}

}  // namespace
