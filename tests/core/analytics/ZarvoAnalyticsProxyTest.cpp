// The analytics proxy adds "secs_in_game" and forwards; the dummy drops events but keeps fillers.
#include "core/analytics/DefaultParameters.h"
#include "core/analytics/ZarvoAnalitycsDummy.h"
#include "core/analytics/ZarvoAnalyticsProxy.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Zarvo::Core::Analytics;
using Modules::Core::Scripts::ZarvoAnalitycsDummy;
using Zarvo::Meta::Modules::Analytics::ZarvoAnalyticsProxy;

// Two time readings pin the filler's cut: 29 frames of 0.1 s before the first two events, 31
// before the third. A filler that ran once at construction would not give the 3 seen at the end.
TEST(ZarvoAnalyticsProxy, AddsWholeSecondsOfRealTimeAndTracesWhatTheServiceWillSend) {
    Engine::RuntimeOptions options;
    options.fixedFrameDelta = 0.1;
    Engine::Runtime runtime(options);
    auto dummy = std::make_shared<ZarvoAnalitycsDummy>();
    ZarvoAnalyticsProxy proxy(dummy);
    // The dummy starts with no fillers, so the single entry must come from the proxy's
    // constructor. Comparing addresses next proves that both hand out one list, not two equal
    // copies.
    ASSERT_EQ(dummy->ParametersFiller().size(), 1u);  // the proxy's filler sits in the wrapped list
    EXPECT_EQ(&proxy.ParametersFiller(), &dummy->ParametersFiller());

    std::vector<Engine::Trace::Json> traced;
    Engine::Trace::Listener previous =
        Engine::Trace::SetListener([&traced](const Engine::Trace::Json& event) { traced.push_back(event); });
    for (int i = 0; i < 29; ++i) runtime.Frame();  // 2.9 s
    AnalyticsEvent event("game_complete_step");
    // The key is taken on purpose: the caller's value must survive, so the filler may only add
    // what is absent.
    event.AddParameter("secs_in_game", "the caller's");
    proxy.CustomEvent(event, AnalyticsType::Default, true);
    // With the last argument false no defaults are collected, hence the empty parameter object in
    // the second trace.
    proxy.CustomEvent("game_start_level", std::nullopt, AnalyticsType::UA, false);
    runtime.Frame();
    runtime.Frame();  // 3.1 s
    proxy.CustomEvent("game_start_level", std::nullopt, AnalyticsType::Default, true);
    // The listener holds a reference to the local vector, so it is put back before any ASSERT
    // below can leave the test early.
    Engine::Trace::SetListener(previous);

    EXPECT_TRUE(event.GetParameters().Contains("secs_in_game"));
    EXPECT_EQ(event.GetParameters().Size(), 1u);  // tracing adds nothing to the caller's event
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["parameters"], (Engine::Trace::Json{{"secs_in_game", "the caller's"}}));
    EXPECT_EQ(traced[0]["implementation"], "ZarvoAnalitycsDummy");
    EXPECT_EQ(traced[1]["parameters"], Engine::Trace::Json::object());
    EXPECT_EQ(traced[1]["analyticsType"], "UA");
    EXPECT_EQ(traced[2]["parameters"], (Engine::Trace::Json{{"secs_in_game", 3}}));

    // The frame count is still 31 here, so running the shared list directly gives the same 3 as
    // the third trace.
    const std::optional<Parameters> defaults = CollectDefaultParameters(proxy.ParametersFiller());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults->Find("secs_in_game"), AnalyticsValue(3));
}

TEST(ZarvoAnalyticsProxy, SecsInGameAreWholeSecondsCutNotRounded) {
    Engine::RuntimeOptions options;
    options.fixedFrameDelta = 0.1;
    Engine::Runtime runtime(options);
    for (int i = 0; i < 29; ++i) runtime.Frame();
    // Given no parameters, the filler makes a set of its own. After 2.9 s it holds 2, where
    // rounding would give 3.
    const std::optional<Parameters> filled = ZarvoAnalyticsProxy::SetDefaultParameters(std::nullopt);
    ASSERT_TRUE(filled);
    EXPECT_EQ(*filled->Find("secs_in_game"), AnalyticsValue(2));
}

}  // namespace
