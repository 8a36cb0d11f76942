// Panels driven through the shipped panel controller: reaching Show and Hide with and without
// animators, delays, the instant flag, waiting for every animator, a show or hide cutting the
// other short, subscriptions by stage, and typed data.
#include "ui/UIPanel.h"

#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/data/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/ui/UiTestSupport.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx/Subject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using State = UIPanel::PanelState;
using Zarvo::Core::Enums::SubscriptionStage;

class GiftData : public UIPanelData {};
class OtherData : public UIPanelData {};

class GiftPanel : public UiPanel<GiftData> {};
const bool registered = Reflect::Register<GiftPanel>("UIPanelTestGiftPanel").Base<UIPanel>();

constexpr const char* kController = "65149910390e64ebabcabfa0b5fe3c15";  // Animator/ui_panel_controller

// One animated element: a rectangle with an animator on the shipped controller.
std::string Element(const std::string& name, int id) {
    return R"({"name": ")" + name + R"(", "transform": {"type": "RectTransform"},
               "components": [{"type": "Animator", "id": )" + std::to_string(id) +
           R"(, "fields": {"m_controller": {"guid": ")" + kController + R"("}}}]})";
}

class PanelRun : public testing::Test {
protected:
    PanelRun() : m_catalog(ReadCatalog()), m_resolver(SANDART_ASSETS_DIR, m_catalog) {}

    static Assets::Catalog ReadCatalog() {
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
        EXPECT_TRUE(problems.empty());
        return catalog;
    }

    // A panel under a canvas; `animators` is the body of its m_animators list, naming the
    // elements "A" (id 11) and "B" (id 12) by {"ref": id}.
    GiftPanel& Load(const std::string& animators) {
        const std::string json = R"({"schema": 1, "kind": "scene", "objects": [{"name": "Canvas",
            "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
            "children": [{"name": "Gift", "transform": {"type": "RectTransform"},
                "components": [{"type": "UIPanelTestGiftPanel", "fields": {"m_animators": [)" +
                                 animators + R"(]}}],
                "children": [)" + Element("A", 11) + "," + Element("B", 12) + "]}]}]}";
        const Engine::LoadResult loaded =
            Engine::ContentLoader(&m_resolver).ReadScene(json, "scenes/Panel.json", m_runtime.ActiveScene());
        EXPECT_TRUE(loaded.ok) << loaded.Joined();
        GiftPanel* panel = Engine::UI::Testing::FindComponent<GiftPanel>("Canvas/Gift");
        panel->SetPanelId("4b2a6d868f9cf4312880843119589477");
        return *panel;
    }
    static Engine::Animator& AnimatorOf(const char* name) {
        return *Engine::UI::Testing::FindComponent<Engine::Animator>(std::string("Canvas/Gift/") + name);
    }
    // Frames until the panel is in `state`; the count run, or -1 past the limit.
    int FramesUntil(const UIPanel& panel, State state, int limit = 120) {
        for (int i = 0; i <= limit; ++i) {
            if (panel.State() == state) return i;
            m_runtime.Frame();
        }
        return -1;
    }

    Engine::Runtime m_runtime{Engine::UI::Testing::PortraitScreen()};
    Assets::Catalog m_catalog;
    Assets::CatalogResolver m_resolver;
    Engine::LogCapture m_log;
};

TEST_F(PanelRun, WithoutAnimatorsShowAndHideCompleteInsideTheCall) {
    Engine::UI::Testing::TraceRecorder trace("ui_panel_state");
    GiftPanel& panel = Load("");
    EXPECT_EQ(panel.State(), State::Hide);
    panel.ShowPanel(false);
    EXPECT_EQ(panel.State(), State::Show);
    panel.HidePanel(false);
    EXPECT_EQ(panel.State(), State::Hide);

    std::vector<std::string> states;
    for (const auto& e : trace.Events()) {
        EXPECT_EQ(e["panel"], "4b2a6d868f9cf4312880843119589477");
        EXPECT_EQ(e["object"], "Canvas/Gift");
        states.push_back(e["state"]);
    }
    EXPECT_THAT(states, testing::ElementsAre("showing", "show", "hiding", "hide"));
}

// A delay of 0 triggers inside ShowPanel; 0.3 s at 60 frames a second, in the 18th frame.
TEST_F(PanelRun, AnimatorsAreTriggeredOnceTheirDelayHasPassed) {
    GiftPanel& panel = Load(R"({"m_animator": {"ref": 11}},
                               {"m_animator": {"ref": 12}, "m_showConfig": {"m_delay": 0.3}})");
    auto triggered = [this](const char* name) {
        return m_log.Contains(Engine::LogLevel::Warning,
                              std::string("m_animator.SetTrigger(\"play_show\"); m_animator=") + name + " (Animator)");
    };
    panel.ShowPanel(false);
    EXPECT_TRUE(triggered("A"));
    EXPECT_FALSE(triggered("B"));
    m_runtime.RunFrames(17);
    EXPECT_FALSE(triggered("B"));
    m_runtime.Frame();
    EXPECT_TRUE(triggered("B"));
    EXPECT_EQ(panel.State(), State::Showing);
    EXPECT_GT(FramesUntil(panel, State::Show), 0);
}

TEST_F(PanelRun, TheInstantFlagOfTheCallOrTheConfigPlaysInstantly) {
    struct Case {
        bool call;
        bool config;
        bool instant;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "call " << c.call << ", config " << c.config);
        GiftPanel& panel = Load(std::string(R"({"m_animator": {"ref": 11}, "m_showConfig": {"m_horizontalAlign": "Left",
                                            "m_useInstance": )") + (c.config ? "true" : "false") + "}}");
        panel.ShowPanel(c.call);
        EXPECT_EQ(AnimatorOf("A").GetBool("use_instance"), c.instant);
        EXPECT_EQ(AnimatorOf("A").GetInteger("horizontal_align"), 1);
        // Instant: the animator rests shown after its next update, which the routine sees a frame later.
        const int frames = FramesUntil(panel, State::Show);
        if (c.instant) {
            EXPECT_EQ(frames, 2);
        } else {
            EXPECT_GT(frames, 20);  // the slide takes 0.35 s
        }
        Engine::Destroy(panel.GetGameObject().Parent());
        m_runtime.Frame();
    }
}

// A waits for nothing, B slides in for 0.35 s: the panel is shown only when both rest.
TEST_F(PanelRun, StaysShowingUntilEveryAnimatorRestsAndACutShortRoutineSetsNoState) {
    Engine::UI::Testing::TraceRecorder trace("ui_panel_state");
    GiftPanel& panel = Load(R"({"m_animator": {"ref": 11}, "m_showConfig": {"m_useInstance": true}},
                               {"m_animator": {"ref": 12}, "m_showConfig": {"m_verticalAlign": "Bottom"},
                                "m_hideConfig": {"m_horizontalAlign": "Right"}})");
    panel.ShowPanel(false);
    m_runtime.RunFrames(3);
    EXPECT_TRUE(panel.Animators()[0].IsShow());
    EXPECT_FALSE(panel.Animators()[1].IsShow());
    EXPECT_EQ(panel.State(), State::Showing);
    const int more = FramesUntil(panel, State::Show);
    EXPECT_GE(3 + more, 21);  // 0.35 s, then the frame the routine looks
    EXPECT_LE(3 + more, 24);

    // A hide cut short by a show: the hide's Hide never comes.
    panel.HidePanel(false);
    m_runtime.RunFrames(5);
    EXPECT_EQ(panel.State(), State::Hiding);
    panel.ShowPanel(false);
    EXPECT_EQ(panel.State(), State::Showing);
    EXPECT_GT(FramesUntil(panel, State::Show), 0);
    std::vector<std::string> states;
    for (const auto& e : trace.Events()) states.push_back(e["state"]);
    EXPECT_THAT(states, testing::ElementsAre("showing", "show", "hiding", "showing", "show"));
}

TEST_F(PanelRun, SubscriptionsLiveForTheStageTheyWereMadeIn) {
    GiftPanel& panel = Load("");
    Rx::Subject<int> values;
    std::vector<std::string> heard;
    auto listen = [&](const char* tag) {
        panel.Subscribe(values, [&heard, tag](int) { heard.push_back(tag); });
    };
    listen("none");
    panel.Initialize(nullptr);
    EXPECT_EQ(panel.CurrentSubscriptionStage(), SubscriptionStage::Inactive);
    listen("inactive");
    panel.ShowPanel(false);
    listen("show");
    values.OnNext(1);
    panel.HidePanel(false);  // ends the show's subscriptions at once
    EXPECT_EQ(panel.CurrentSubscriptionStage(), SubscriptionStage::Inactive);
    values.OnNext(2);
    panel.DeInitialize();
    EXPECT_EQ(panel.CurrentSubscriptionStage(), SubscriptionStage::None);
    values.OnNext(3);
    EXPECT_THAT(heard, testing::ElementsAre("none", "inactive", "show", "none", "inactive", "none"));
}

TEST_F(PanelRun, TypedDataTakesItsClassAndRefusesAnother) {
    GiftPanel& panel = Load("");
    auto gift = std::make_shared<GiftData>();
    panel.Initialize(gift);
    EXPECT_EQ(panel.Data(), gift);
    EXPECT_EQ(panel.BaseData(), gift);

    panel.UpdatePanel(std::make_shared<OtherData>());
    EXPECT_EQ(panel.Data(), nullptr);
    EXPECT_NE(panel.BaseData(), nullptr);
    EXPECT_TRUE(m_log.Contains(Engine::LogLevel::Error, "GiftPanel takes panel data of"));

    panel.UpdatePanel(gift);
    panel.DeInitialize();
    EXPECT_EQ(panel.Data(), nullptr);
    EXPECT_EQ(panel.BaseData(), nullptr);
}

}  // namespace
