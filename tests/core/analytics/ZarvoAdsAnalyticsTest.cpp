// The fan-out: routing by type to the senders in registration order with their log lines,
// the default parameters, and the senders' lifetime.
#include "core/analytics/AmplitudeAnalyticsManager.h"
#include "core/analytics/AppMetricaAnalyticsManager.h"
#include "core/analytics/AppsflyerAnalyticsManager.h"
#include "core/analytics/FacebookAnalyticsManager.h"
#include "core/analytics/ZarvoAdsAnalytics.h"
#include "core/analytics/ZarvoAnalyticsProxy.h"
#include "core/analytics/AnalyticsTesting.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zarvo::Core::Analytics;
using AnalyticsTesting::RecordingCollector;
using CustomPlugins::AdsAndAnalytics::ZarvoAds::Scripts::AmplitudeAnalyticsManager;
using testing::ElementsAre;
using testing::IsEmpty;

// The four senders on one object, each SDK over a recording collector; registered after the
// first frame.
class Senders : public testing::Test {
protected:
    // Builds the state each test starts from: senders added in the order Facebook, AppMetrica,
    // Appsflyer, Amplitude, awake and registered. The runtime has to exist before the object is
    // created.
    Senders() {
        // Steps of 0.1 s make the time since start easy to count in frames.
        options.fixedFrameDelta = 0.1;
        runtime = std::make_unique<Engine::Runtime>(options);
        object = Engine::GameObject::Create("Senders");
        object->SetActive(false);  // the SDKs go in before the senders wake
        facebook = object->AddComponent<FacebookAnalyticsManager>();
        facebook->m_sdk = std::make_shared<Sdk::SocialAppEvents>(&social);
        appMetrica = object->AddComponent<AppMetricaAnalyticsManager>();
        appMetrica->m_sdk = std::make_shared<Sdk::AppMetrics>(&metrics);
        appsflyer = object->AddComponent<AppsflyerAnalyticsManager>();
        appsflyer->m_sdk = std::make_shared<Sdk::Attribution>(&attribution, nullptr);
        amplitude = object->AddComponent<AmplitudeAnalyticsManager>();
        amplitude->m_sdk = std::make_shared<Sdk::ProductAnalytics>(nullptr);  // delivers nowhere
        object->SetActive(true);
        // Registration waits for this frame; without it an event sent by a test would reach no
        // sender.
        runtime->Frame();
    }

    // The analytics log lines, in order.
    static std::vector<std::string> EventLines(const Engine::LogCapture& log) {
        std::vector<std::string> lines;
        for (const Engine::LogLine& line : log.Lines()) {
            // The prefix keeps the senders' own lines and drops whatever else was logged
            // meanwhile.
            if (line.message.starts_with("[event_")) lines.push_back(line.message);
        }
        return lines;
    }

    Engine::RuntimeOptions options;
    std::unique_ptr<Engine::Runtime> runtime;
    RecordingCollector social, metrics, attribution;
    // The fixture neither owns nor deletes the object and its senders. A test that resets the
    // runtime must not use these pointers afterwards.
    Engine::GameObject* object = nullptr;
    FacebookAnalyticsManager* facebook = nullptr;
    AppMetricaAnalyticsManager* appMetrica = nullptr;
    AppsflyerAnalyticsManager* appsflyer = nullptr;
    AmplitudeAnalyticsManager* amplitude = nullptr;
};

TEST_F(Senders, RouteByTypeWithOneLogLineEachInRegistrationOrder) {
    const std::shared_ptr<ZarvoAdsAnalytics>& analytics = ZarvoAdsAnalytics::Instance();
    // The filler reads `p` without checking that it holds a value, so the events sent in this test
    // carry parameters.
    analytics->ParametersFiller().push_back([](std::optional<Parameters> p) {
        p->Set("level_number", 4);
        return p;
    });
    struct Case {
        AnalyticsType type;
        bool track;
        std::vector<std::string> lines;
        std::vector<std::string> services;  // of the trace, with whether each delivered
    };
    // The default follows the caller's own keys, and an absent value prints as an empty text.
    const std::string withDefaults = R"(e ("k": "v", "gone": "", "level_number": "4"))";
    const std::string own = R"(e ("k": "v", "gone": ""))";
    // Default reaches three senders but not Appsflyer, UA reaches Appsflyer alone, and Firebase
    // finds nobody. Amplitude still writes its log line while its delivery is false, because its
    // SDK has no collector: the line records the sending, not the arrival. The last case repeats
    // the first without the defaults.
    const std::vector<Case> cases = {
        {AnalyticsType::Default, true,
         {"[event_facebook] " + withDefaults, "[event_appmetrica] " + withDefaults, "[event_amplitude] " + withDefaults},
         {"Facebook:true", "AppMetrica:true", "Amplitude:false"}},
        {AnalyticsType::UA, true, {"[event_appsflyer] " + withDefaults}, {"Appsflyer:true"}},
        {AnalyticsType::Firebase, true, {}, {}},
        {AnalyticsType::Default, false,
         {"[event_facebook] " + own, "[event_appmetrica] " + own, "[event_amplitude] " + own},
         {"Facebook:true", "AppMetrica:true", "Amplitude:false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AnalyticsTypeName(c.type)) + (c.track ? " with defaults" : " without"));
        // A new capture for each case, so the lines compared belong to that case alone.
        Engine::LogCapture log;
        std::vector<std::string> services;
        Engine::Trace::Listener previous = Engine::Trace::SetListener([&services](const Engine::Trace::Json& e) {
            if (e["type"] != "analytics_delivery") return;
            for (const auto& s : e["services"]) {
                services.push_back(s["service"].get<std::string>() + ":" + (s["delivered"].get<bool>() ? "true" : "false"));
            }
        });
        // Built again for each case, so the level_number added in one cannot turn up in the case
        // that expects no defaults.
        Parameters caller;
        caller.Set("k", "v");
        caller.Set("gone", std::monostate{});
        analytics->CustomEvent("e", caller, c.type, c.track);
        // Put back before `services`, which the listener refers to, goes out of scope.
        Engine::Trace::SetListener(previous);
        EXPECT_EQ(EventLines(log), c.lines);
        EXPECT_EQ(services, c.services);
    }
    // Of the four cases only the two of type Default reach these collectors, hence two events
    // each; the attribution collector gets the single UA one.
    EXPECT_THAT(social.Names(), ElementsAre("e", "e"));
    EXPECT_THAT(metrics.Names(), ElementsAre("e", "e"));
    ASSERT_THAT(attribution.Names(), ElementsAre("e"));
    // The attribution SDK takes texts only: an absent value is "NULL".
    EXPECT_EQ(attribution.m_tracked[0].parameters,
              (Sdk::EventParameters{{"k", "v"}, {"gone", "NULL"}, {"level_number", "4"}}));
    // The social SDK keeps the types: 4 stays a number and the absent value stays absent, where
    // attribution gets "4" and "NULL".
    EXPECT_EQ(social.m_tracked[0].parameters,
              (Sdk::EventParameters{{"k", "v"}, {"gone", std::monostate{}}, {"level_number", 4}}));
}

TEST_F(Senders, DefaultsGoUnderNamesLeftFreeSoAResendCarriesEachOnceWithoutAnError) {
    using Zarvo::Meta::Modules::Analytics::ZarvoAnalyticsProxy;
    // The proxy brings a default of its own, secs_in_game, besides the one added below.
    ZarvoAnalyticsProxy proxy(ZarvoAdsAnalytics::Instance());  // "secs_in_game"
    proxy.ParametersFiller().push_back([](std::optional<Parameters> p) {
        p->Set("coins", 9);
        return p;
    });
    // With the fixture's frame this makes 29 frames of 0.1 s, or 2.9 s. The expected secs_in_game
    // is 2, so seconds are cut, not rounded.
    for (int i = 0; i < 28; ++i) runtime->Frame();  // 2.9 s since start
    AnalyticsEvent event("game_complete_step");
    // The filler offers coins as 9, but the caller's 5 takes the name first and has to win.
    event.AddParameter("coins", 5);
    Engine::LogCapture log;
    proxy.CustomEvent(event, AnalyticsType::Facebook, true);
    // Copies of an event share their parameters, so what the first sending adds may already be
    // present in the second. Adding a key twice would log an error, which is why defaults go only
    // under free names.
    proxy.CustomEvent(event, AnalyticsType::Facebook, true);

    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    const Sdk::EventParameters expected{{"coins", 5}, {"secs_in_game", 2}};
    ASSERT_EQ(social.m_tracked.size(), 2u);
    EXPECT_EQ(social.m_tracked[0].parameters, expected);
    EXPECT_EQ(social.m_tracked[1].parameters, expected);
}

TEST_F(Senders, OnlyRegisteredLivingSendersAreCalled) {
    // A sender made now registers before its first frame; until then it hears nothing.
    auto* late = object->AddComponent<AppMetricaAnalyticsManager>();
    late->m_sdk = std::make_shared<Sdk::AppMetrics>(&metrics);
    ZarvoAdsAnalytics::Instance()->CustomEvent("before", std::nullopt, AnalyticsType::AppMetrica, false);
    runtime->Frame();
    ZarvoAdsAnalytics::Instance()->CustomEvent("after", std::nullopt, AnalyticsType::AppMetrica, false);
    // Both AppMetrica senders write to the same collector: "before" was heard by the old one
    // alone, "after" by both.
    EXPECT_THAT(metrics.Names(), ElementsAre("before", "after", "after"));

    // Destroyed: not called in the frame of the call, nor after it is gone.
    metrics.m_tracked.clear();
    // The sender must fall silent from this call on, not only once the next frame has removed it.
    Engine::Destroy(appMetrica);
    ZarvoAdsAnalytics::Instance()->CustomEvent("same_frame", std::nullopt, AnalyticsType::AppMetrica, false);
    runtime->Frame();
    ZarvoAdsAnalytics::Instance()->CustomEvent("later", std::nullopt, AnalyticsType::AppMetrica, false);
    EXPECT_THAT(metrics.Names(), ElementsAre("same_frame", "later"));  // the late sender's only
}

TEST_F(Senders, EachRunHasAnInstanceOfItsOwn) {
    // A copy of the pointer, not a reference: it keeps the old instance alive, so the new one
    // cannot get the same address and the comparison below means something.
    const std::shared_ptr<ZarvoAdsAnalytics> first = ZarvoAdsAnalytics::Instance();
    // The old runtime is destroyed before the next is made. Assigning directly would build the
    // second while the first still existed.
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>(options);
    EXPECT_NE(ZarvoAdsAnalytics::Instance(), first);
    // Even with type All nothing arrives, because the senders were registered with the former
    // instance.
    ZarvoAdsAnalytics::Instance()->CustomEvent("e", std::nullopt, AnalyticsType::All, false);
    EXPECT_THAT(social.Names(), IsEmpty());
}

TEST_F(Senders, TheSocialSdkIsActivatedAgainOnlyOnReturningFromPause) {
    const std::shared_ptr<Sdk::SocialAppEvents>& sdk = facebook->m_sdk;
    ASSERT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(sdk->Activations(), 1);  // initialised on creation, activated by the completion
    // Going into pause must not count as an activation; only the return from it raises the count
    // from 1 to 2.
    facebook->OnApplicationPause(true);
    EXPECT_EQ(sdk->Activations(), 1);
    facebook->OnApplicationPause(false);
    EXPECT_EQ(sdk->Activations(), 2);
}

}  // namespace
