// Ad scripts played by the scripted agent under IronSourceAdManager, against the analytics
// events and the callbacks a caller sees; and scripts that are refused.
#include "core/ads/AdsTestSupport.h"
#include "core/ads/IronSourceAdManager.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/ScriptedAdAgent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using AdsTesting::RunSeconds;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The path climbs from the test source directory to the assets beside it, so these tests play the
// card kept among the assets.
const std::string kCard = std::string(SANDART_TEST_SOURCE_DIR) + "/../assets/ui/AdCard.json";

// EXPECT records the parser's message but does not stop the test, and an ASSERT cannot be used in
// a function that returns a value. A refused text therefore still yields a default AdScript, and
// the test runs on after the reported failure.
Sdk::AdScript Script(const std::string& text) {
    std::string error;
    std::optional<Sdk::AdScript> script = Sdk::AdScript::Parse(text, "test.json", error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(Sdk::AdScript());
}

// The manager over a scripted agent, initialised; `calls` holds what a caller and the
// manager's events saw, in order.
struct Scripted : AdsTesting::Managed<IronSourceAdManager> {
    std::shared_ptr<Sdk::ScriptedAdAgent> agent;
    std::vector<std::string> calls;
    // The handlers write into `calls` through `this`. Declared after `calls`, the subscriptions
    // are destroyed before it, and a Scripted must stay where it was built.
    std::vector<Rx::Subscription> subscriptions;

    // The order matters: the agent is in place and the handlers are subscribed before Initialize,
    // which already makes calls on the agent (the traced test below lists them). The tests here
    // make an Engine::Runtime before they make a Scripted.
    explicit Scripted(const std::string& script)
        : agent(std::make_shared<Sdk::ScriptedAdAgent>(Script(script), kCard)) {
        // One second keeps retries inside the short waits below. In the case with two failed
        // loads, the attempts fall at about 0, 1 and 2 s, so the show at 0.1 s is refused and the
        // one at 2.6 s finds the third load ready.
        config->m_interstitialReloadTimeoutSec = 1;
        manager->m_agent = agent;
        subscriptions.push_back(manager->EventOnInterstitialAdClosedEvent().Add([this] { calls.push_back("interstitial closed"); }));
        subscriptions.push_back(manager->EventOnInterstitialAdClickedEvent().Add([this] { calls.push_back("interstitial clicked"); }));
        subscriptions.push_back(manager->EventOnRewardedVideoAdClickedEvent().Add([this] { calls.push_back("rewarded clicked"); }));
        manager->Initialize();
    }
    // "interstitial PLACEMENT", "rewarded PLACEMENT" or "wait SECONDS".
    void Do(Engine::Runtime& runtime, const std::string& action) {
        // A missing argument stays an empty string: plain "rewarded" asks with no placement, and
        // its events then print "()". "wait" needs a number, since std::stod throws without one.
        // An unknown verb does nothing, so a typo shows up only as missing lines.
        std::istringstream words(action);
        std::string verb, argument;
        words >> verb >> argument;
        // Time passes only here, in whole frames: "wait 0.1" is 0.1 * 60 + 0.5 = 6.5, cut to 6
        // frames.
        if (verb == "wait") RunSeconds(runtime, std::stod(argument));
        // The answer is written at once, before anything the ad does later. "shown" means the
        // request was accepted, not that the ad played: the show failing with 520 also gives
        // "shown", and its failure appears only among the events.
        if (verb == "interstitial") calls.push_back(manager->ShowInterstitial(argument) ? "shown" : "refused");
        if (verb == "rewarded") AdsTesting::RequestRewarded(*manager, calls, argument);
    }
};

// The rewarded cases fix one rule from several sides: "success" comes last, once both "finished"
// and "closed" were heard, in either order, and never without the reward. Closing first logs
// ad_rewarded_cancelled, and a reward arriving later still adds ad_rewarded_show.
TEST(ScriptedAds, ScriptsGiveTheEventsAndCallbacksTheyDescribe) {
    const struct {
        const char* what;
        std::string script;
        // `events` are the log lines the analytics received, `calls` what the caller and the
        // manager's subscribers heard. The interstitial cases also show what starts the cooldown:
        // after the failure with 520 the next one is accepted 0.5 s later, while after one that
        // played the next is refused 2 s on, without a start event.
        std::vector<std::string> actions, events, calls;
    } cases[] = {
        {"rewarded then closed", "{}", {"wait 0.1", "rewarded x2", "wait 2"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_show ("placement": "x2"))"},
         {"finished", "closed", "success"}},
        {"closed then rewarded",
         R"({"rewarded": {"shows": [{"steps": [{"event": "opened"}, {"after": 1, "event": "closed"},
                                                {"after": 0.5, "event": "rewarded"}]}]}})",
         {"wait 0.1", "rewarded x2", "wait 2"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_cancelled ("placement": "x2"))",
          R"(ad_rewarded_show ("placement": "x2"))"},
         {"closed", "finished", "success"}},
        {"closed without a reward, clicked",
         R"({"rewarded": {"shows": [{"steps": [{"event": "opened"}, {"event": "clicked"}, {"after": 1, "event": "closed"}]}]}})",
         {"wait 0.1", "rewarded", "wait 2"}, {"ad_rewarded_start ()", "ad_rewarded_cancelled ()"},
         {"rewarded clicked", "closed"}},
        {"a rewarded show failing with its code", R"({"rewarded": {"shows": [{"fail": 1022, "after": 0.5}]}})",
         {"wait 0.1", "rewarded x2", "wait 1"},
         {R"(ad_rewarded_start ("placement": "x2"))", R"(ad_rewarded_fail ("fail_reason": "1022", "placement": "x2"))"},
         {"error 1022"}},
        {"no rewarded video available", R"({"rewarded": {"available": false}})", {"wait 0.1", "rewarded x2", "wait 1"}, {},
         {"error -1"}},
        {"an interstitial failing, then one clicked and closed",
         R"({"interstitial": {"shows": [{"fail": 520},
                                        {"steps": [{"after": 0.5, "event": "clicked"}, {"after": 0.5, "event": "closed"}]}]}})",
         {"wait 0.1", "interstitial after_step", "wait 0.5", "interstitial after_step", "wait 2"},
         {R"(ad_interstitial_start ("placement": "after_step"))",
          R"(ad_interstitial_fail ("fail_reason": "520", "placement": "after_step"))",
          R"(ad_interstitial_start ("placement": "after_step"))", R"(ad_interstitial_show ("placement": "after_step"))"},
         {"shown", "shown", "interstitial clicked", "interstitial closed"}},
        {"a second interstitial inside the cooldown", "{}",
         {"wait 0.1", "interstitial after_step", "wait 2", "interstitial after_step"},
         {R"(ad_interstitial_start ("placement": "after_step"))", R"(ad_interstitial_show ("placement": "after_step"))"},
         {"shown", "interstitial closed", "refused"}},
        {"failed loads retried until one is ready", R"({"interstitial": {"loads": [{"fail": 509}, {"fail": 509}, {}]}})",
         {"wait 0.1", "interstitial after_step", "wait 2.5", "interstitial after_step"},
         {R"(ad_interstitial_start ("placement": "after_step"))"}, {"refused", "shown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own runtime and manager, so no cooldown or loaded ad carries over. The
        // runtime is declared first and so outlives the ads.
        Engine::Runtime runtime;
        Scripted ads(c.script);
        for (const std::string& action : c.actions) ads.Do(runtime, action);
        // The whole list is compared, so an extra or reordered event fails as well as a missing
        // one.
        EXPECT_THAT(ads.analytics->events, ElementsAreArray(c.events));
        EXPECT_THAT(ads.calls, ElementsAreArray(c.calls));
    }
}

TEST(ScriptedAds, TheAgentsCallsAndNotificationsAreTraced) {
    Engine::Runtime runtime;
    std::vector<std::string> traced;
    // Installed before Scripted is built, because the first calls come from its constructor. The
    // lambda holds a reference to `traced`, so the former listener must be put back before that
    // vector goes out of scope.
    Engine::Trace::Listener previous = Engine::Trace::SetListener([&traced](const Engine::Trace::Json& event) {
        if (event["type"] != "ad_agent") return;
        // An entry with "call" is the manager asking the agent; otherwise it is the agent
        // reporting back. The prefix keeps both directions apart in one ordered list.
        traced.push_back(event.contains("call") ? "call " + event["call"].get<std::string>()
                                                : event["notification"].get<std::string>());
    });
    // The load takes 0.5 s, so the request at 0.1 s comes too early and the one at 1.1 s finds the
    // ad ready.
    Scripted ads(R"({"interstitial": {"loads": [{"after": 0.5}]}})");
    ads.Do(runtime, "wait 0.1");
    ads.Do(runtime, "interstitial after_step");  // not loaded yet
    ads.Do(runtime, "wait 1");
    ads.Do(runtime, "interstitial after_step");
    ads.Do(runtime, "wait 2");
    Engine::Trace::SetListener(previous);
    // The refused request leaves no "call show_interstitial": the manager turns it down without
    // asking the agent. The next load is asked for only after "interstitial_closed", and the last
    // 2 s leave room for it to become ready.
    EXPECT_THAT(traced, ElementsAre("call set_adapters_debug", "call init", "call init", "call init",
                                    "call track_network_state", "call load_interstitial", "rewarded_video_availability_changed",
                                    "interstitial_ready", "call show_interstitial", "card_shown", "interstitial_opened",
                                    "interstitial_closed", "call load_interstitial", "interstitial_ready"));
    EXPECT_THAT(ads.calls, ElementsAre("refused", "shown", "interstitial closed"));
}

// The ad card's copy, wherever the scenes keep it; null when none shows.
Engine::GameObject* ShownCard(Engine::Runtime& runtime) {
    for (Engine::Scene* scene : runtime.ScenesWithPersistent()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            // Only the start of the name is compared, so a suffix on the copy's name does no harm.
            // A card already being destroyed counts as gone even while it is still listed as a
            // root.
            if (root->Name().rfind("AdCard", 0) == 0 && !root->IsDestroying()) return root;
        }
    }
    return nullptr;
}

TEST(ScriptedAds, ACardCoversTheScreenAndPausesTheGameWhileAnAdPlaysAndAClickPlaysTheRestAtOnce) {
    Engine::Runtime runtime;
    // Played out, this video gives the reward at 5 s and closes at 10 s. The interstitial has no
    // entry and plays with the defaults.
    Scripted ads(R"({"rewarded": {"shows": [{"steps": [{"event": "opened"}, {"after": 5, "event": "rewarded"},
                                                       {"after": 5, "event": "closed"}]}]}})");
    ads.Do(runtime, "wait 0.1");
    EXPECT_EQ(ShownCard(runtime), nullptr);
    ads.Do(runtime, "interstitial after_step");
    ads.Do(runtime, "wait 0.5");
    // Must be an ASSERT: the next line dereferences the card.
    ASSERT_NE(ShownCard(runtime), nullptr);
    EXPECT_THAT(ShownCard(runtime)->GetComponentInChildren<Engine::UI::Text>()->GetText(), HasSubstr("after_step"));
    EXPECT_TRUE(Engine::Application::IsPaused());
    // The default interstitial is still playing 0.5 s after the request and over by 1.5 s.
    ads.Do(runtime, "wait 1");
    EXPECT_EQ(ShownCard(runtime), nullptr);
    EXPECT_FALSE(Engine::Application::IsPaused());

    ads.Do(runtime, "rewarded x2");
    ads.Do(runtime, "wait 1");
    ASSERT_NE(ShownCard(runtime), nullptr);
    EXPECT_TRUE(Engine::Application::IsPaused());
    // Drops the interstitial's "shown" and "interstitial closed", leaving only what the click
    // brings about.
    ads.calls.clear();
    // The click comes 1 s into the 10 s video. The remaining steps run inside Invoke, so the
    // callbacks and the end of the pause are checked with no frame in between; the card's removal
    // is checked 0.1 s later.
    ShownCard(runtime)->GetComponentInChildren<Engine::UI::Button>()->OnClick().Invoke();
    EXPECT_THAT(ads.calls, ElementsAre("finished", "closed", "success"));
    EXPECT_FALSE(Engine::Application::IsPaused());
    ads.Do(runtime, "wait 0.1");
    EXPECT_EQ(ShownCard(runtime), nullptr);
    // Goes past 10 s from the start of the video, when both skipped steps would have been due, to
    // show they were dropped rather than left waiting.
    ads.Do(runtime, "wait 10");
    EXPECT_THAT(ads.calls, ElementsAre("finished", "closed", "success"));  // nothing played twice
}

TEST(ScriptedAds, BadScriptsAreRefusedNamingTheField) {
    const struct {
        std::string text, message;
    } cases[] = {
        {"{\n  \"interstitial\": [\n", "ad script test.json: malformed JSON at line 3"},
        {"[]", "ad script test.json: the script: expected an object"},
        {R"({"interstitals": {}})", "ad script test.json: interstitals: not a field here (interstitial, rewarded, banner)"},
        {R"({"interstitial": {"shows": []}})", "interstitial.shows: expected a list of at least one entry"},
        {R"({"interstitial": {"loads": [{"after": -1}]}})", "interstitial.loads[0].after: expected seconds from 0"},
        {R"({"rewarded": {"shows": [{"steps": [{"event": "opened"}, {"event": "dance"}]}]}})",
         "rewarded.shows[0].steps[1].event: expected one of opened, closed, clicked"},
        {R"({"interstitial": {"shows": [{"steps": [{"event": "rewarded"}]}]}})",
         "interstitial.shows[0].steps[0].event: \"rewarded\" belongs to rewarded videos only"},
        {R"({"rewarded": {"shows": [{"fail": 1.5}]}})", "rewarded.shows[0].fail: expected an integer error code, not 1.5"},
        {R"({"rewarded": {"shows": [{"fail": 3, "steps": []}]}})", "rewarded.shows[0]: needs either \"fail\""},
        {R"({"rewarded": {"available": "yes"}})", "rewarded.available: expected true or false"},
        {R"({"banner": {"clicks": ["soon"]}})", "banner.clicks[0].after: expected seconds from 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Sdk::AdScript::Parse(c.text, "test.json", error).has_value());
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

}  // namespace
