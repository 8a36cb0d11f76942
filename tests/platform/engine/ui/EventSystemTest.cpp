// Clicks through Engine::Input: a press and a release on the same button invoke its authored
// calls in the frame of the release; anything else clicks nothing; toggles flip.
#include "UiTestSupport.h"

#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {
namespace {

using Testing::ScriptedPointer;

// Plays scripted pointer events into a loaded scene and checks which calls its buttons and toggle
// make. The fixture loads the scene from JSON, where each button names its target by reference id
// and its method by string, and a probe component records the calls that reach it. A test queues
// events, runs frames and then compares the probe, the trace or its own listeners with what it
// expects. The probe type has to be registered before the scene is loaded, and a press and release
// queued together need two frames before the click shows.
class ClickProbe : public Component {
public:
    void OnClickBtnHaptic() { ++haptics; }
    void SetLevel(int level) { levels.push_back(level); }

    int haptics = 0;
    // One entry per call, in call order, so a repeated or wrong argument shows up as well as a
    // missing one.
    std::vector<int> levels;
};

// Runs during static initialisation, ahead of the fixture's load. The three strings are the keys
// the JSON uses in "type" and "m_methodName", so renaming one here means renaming it in the scene
// and the prefab too.
const bool registered = Reflect::Register<ClickProbe>("UiTestClickProbe")
                            .Method("OnClickBtnHaptic", &ClickProbe::OnClickBtnHaptic)
                            .Method("SetLevel", &ClickProbe::SetLevel);

// Screen pixels on the 1080 x 1920 screen, with y growing upwards. The first four are button
// centres, kToggle is the toggle's centre (960 + 340 = 1300), and kEmpty lies clear of them all.
const Vector2 kA{240, 960};
const Vector2 kB{840, 960};
const Vector2 kDisabled{540, 560};
const Vector2 kLocked{540, 360};
const Vector2 kToggle{540, 1300};
const Vector2 kEmpty{540, 1600};

// `at` is a screen point, but the JSON holds an offset from the parent's centre, hence the
// subtraction of (540, 960): kA {240, 960} becomes [-300, 0], and the 200 x 100 button covers x
// 140..340, y 910..1010. This holds only under a parent centred on the screen. `buttonFields` is
// pasted in as raw JSON members.
std::string ButtonJson(const std::string& name, Vector2 at, const std::string& buttonFields) {
    return R"({"name": ")" + name + R"(", "layer": "UIBtn", "transform": {"type": "RectTransform", "fields": {
                  "m_anchoredPosition": [)" + std::to_string(at.x - 540) + ", " + std::to_string(at.y - 960) +
           R"(], "m_sizeDelta": [200, 100]}},
              "components": [{"type": "Image"}, {"type": "Button", "fields": {)" + buttonFields + "}}]}";
}

// Buttons A (a haptic call on the probe component), B (SetLevel(3) on the probe, referenced
// by its object), Disabled (not interactable), Locked (in a non-interactable group), a toggle.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() : m_runtime(Testing::PortraitScreen()), m_pointer(std::make_shared<ScriptedPointer>()) {
        // The scripted pointer replaces the input source before the scene is loaded, so the frames
        // a test runs read its queue.
        m_runtime.SetInputBackend(m_pointer);
        // Id 10 is the probe component itself, while button B refers to id 11, the object that
        // carries it. Both ids are declared further down in the scene, so these are forward
        // references.
        const std::string haptic = R"("m_onClick": [{"m_target": {"ref": 10}, "m_methodName": "OnClickBtnHaptic"}])";
        const std::string objects =
            R"({"name": "Canvas", "transform": {"type": "RectTransform"},
                "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [)" +
            ButtonJson("A", kA, haptic) + "," +
            ButtonJson("B", kB, R"("m_onClick": [{"m_target": {"ref": 11}, "m_methodName": "SetLevel", "m_intArgument": 3}])") +
            "," + ButtonJson("Disabled", kDisabled, haptic + R"(, "m_interactable": false)") + "," +
            R"({"name": "Group", "transform": {"type": "RectTransform"},
                "components": [{"type": "CanvasGroup", "fields": {"m_interactable": false}}], "children": [)" +
            ButtonJson("Locked", kLocked, haptic) + R"(]},
                {"name": "Toggle", "transform": {"type": "RectTransform", "fields": {"m_anchoredPosition": [0, 340]}},
                 "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"m_graphic": {"ref": 20}}}],
                 "children": [{"name": "Check", "transform": {"type": "RectTransform"}, "components": [{"id": 20, "type": "Image"}]}]}
            ]},
            {"name": "Probe", "id": 11, "components": [{"id": 10, "type": "UiTestClickProbe"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]})";
        // A non-fatal check, because gtest's fatal assertions return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(Testing::LoadUi(objects));
        m_probe = Testing::FindComponent<ClickProbe>("Probe");
    }

    Runtime m_runtime;
    std::shared_ptr<ScriptedPointer> m_pointer;
    // Points into the loaded scene and is not owned here; it can be looked up only after the load.
    ClickProbe* m_probe = nullptr;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    using P = ScriptedPointer;
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> frames;
        // Runs parallel to `frames`: entry f is the running total after frame f, so both lists
        // need the same length. `levels` and `traced` are compared once, at the end of the case.
        std::vector<int> hapticsAfterFrame;
        std::vector<int> levels;
        std::vector<std::pair<std::string, bool>> traced;  // ui_click: object, interactable
    };
    // A click on a button that is not interactable makes no call but still leaves a ui_click trace
    // with interactable false. A press and release on different targets leaves no trace at all.
    const Case cases[] = {
        {"down, then up on A", {{P::Down(kA)}, {P::Up(kA)}}, {0, 1}, {}, {{"Canvas/A", true}}},
        // The release is seen in the next frame.
        {"down and up in one frame", {{P::Down(kA), P::Up(kA)}, {}}, {0, 1}, {}, {{"Canvas/A", true}}},
        {"dragged off and back", {{P::Down(kA)}, {P::Move(kEmpty)}, {P::Move(kA)}, {P::Up(kA)}}, {0, 0, 0, 1}, {},
         {{"Canvas/A", true}}},
        {"down on A, up on B", {{P::Down(kA)}, {P::Up(kB)}}, {0, 0}, {}, {}},
        {"down on nothing, up on A", {{P::Down(kEmpty)}, {P::Up(kA)}}, {0, 0}, {}, {}},
        {"not interactable", {{P::Down(kDisabled)}, {P::Up(kDisabled)}}, {0, 0}, {}, {{"Canvas/Disabled", false}}},
        {"in a non-interactable group", {{P::Down(kLocked)}, {P::Up(kLocked)}}, {0, 0}, {}, {{"Canvas/Group/Locked", false}}},
        {"an int argument, target given as the object", {{P::Down(kB)}, {P::Up(kB)}}, {0, 0}, {3}, {{"Canvas/B", true}}},
        // The old press ends before the new one begins, so both clicks count.
        {"released and pressed again in one frame", {{P::Down(kA)}, {P::Up(kA), P::Down(kA)}, {P::Up(kA)}}, {0, 1, 2}, {},
         {{"Canvas/A", true}, {"Canvas/A", true}}},
    };
    for (const Case& c : cases) {
        // The cases share one scene, so the probe is reset for each, and a recorder created inside
        // the loop sees the clicks of its own case alone.
        m_probe->haptics = 0;
        m_probe->levels.clear();
        Testing::TraceRecorder clicks("ui_click");
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            m_pointer->Queue(c.frames[f]);
            m_runtime.Frame();
            // Checked after each frame and not just at the end, which pins down the frame in which
            // the call is made: {0, 0, 0, 1} for the drag off and back.
            EXPECT_EQ(m_probe->haptics, c.hapticsAfterFrame[f]) << c.name << ", frame " << f + 1;
        }
        EXPECT_EQ(m_probe->levels, c.levels) << c.name;
        std::vector<std::pair<std::string, bool>> traced;
        for (const auto& e : clicks.Events()) traced.emplace_back(e["object"], e["interactable"]);
        EXPECT_EQ(traced, c.traced) << c.name;
        m_runtime.Frame();  // nothing held into the next case
    }
}

TEST_F(EventSystemTest, CodeListenersFollowTheAuthoredCallsWhileSubscribed) {
    auto* button = Testing::FindComponent<Button>("Canvas/A");
    std::vector<int> seenHaptics;
    // Stores the haptic count as it stands when the listener runs. A 1 means the authored call
    // came first; a listener called ahead of it would have stored 0.
    Rx::Subscription subscription = button->OnClick().AddListener([&] { seenHaptics.push_back(m_probe->haptics); });
    auto click = [&] {
        m_pointer->Queue({ScriptedPointer::Down(kA), ScriptedPointer::Up(kA)});
        m_runtime.RunFrames(2);  // the release is seen in the second
    };
    click();
    EXPECT_EQ(seenHaptics, std::vector<int>{1});  // the authored call had run
    subscription.Dispose();
    click();
    EXPECT_EQ(seenHaptics, std::vector<int>{1});
    // The second click still reached the authored call, so disposing the subscription silenced the
    // code listener alone.
    EXPECT_EQ(m_probe->haptics, 2);
}

// A copied button calls the copy of a target inside the copied tree, and is laid out where
// its template says under the canvas it is placed in.
TEST_F(EventSystemTest, InstantiatedButtonCallsItsOwnCopyOfTheTarget) {
    // The popup stretches over its parent, and its button is pinned to the top-left corner.
    // Reference 1 is the probe on the popup's root, inside the tree that gets copied.
    auto prefab = ContentLoader().ReadPrefab(R"({"schema": 1, "kind": "prefab", "root":
        {"name": "Popup", "transform": {"type": "RectTransform", "fields": {
             "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
         "components": [{"id": 1, "type": "UiTestClickProbe"}],
         "children": [{"name": "Ok", "transform": {"type": "RectTransform", "fields": {
                           "m_anchorMin": [0, 1], "m_anchorMax": [0, 1], "m_pivot": [0, 1], "m_sizeDelta": [100, 100]}},
                       "components": [{"type": "Image"}, {"type": "Button", "fields": {
                           "m_onClick": [{"m_target": {"ref": 1}, "m_methodName": "OnClickBtnHaptic"}]}}]}]}})",
                                             "prefabs/Popup.json");
    ASSERT_TRUE(prefab.ok) << prefab.Joined();
    GameObject* copy = Instantiate(prefab.value->Root(), &Testing::Find("Canvas")->GetTransform());
    ASSERT_NE(copy, nullptr);
    // The cast yields null both for a missing child and for a plain Transform, so the next check
    // covers the two.
    auto* ok = dynamic_cast<RectTransform*>(copy->GetTransform().Find("Ok"));
    ASSERT_NE(ok, nullptr);
    // The button hangs from the top-left corner (0, 1920) and is 100 high, so its bottom edge is
    // at 1820. No frame has run since the copy was made, so the rectangle must be right straight
    // away. The click below goes to its centre, (50, 1870).
    EXPECT_TRUE(Testing::Near(ok->WorldRect(), Rect(0, 1820, 100, 100)));

    m_pointer->Queue({ScriptedPointer::Down({50, 1870}), ScriptedPointer::Up({50, 1870})});
    m_runtime.RunFrames(2);
    EXPECT_EQ(copy->GetComponent<ClickProbe>()->haptics, 1);
    // The template's probe and the scene's own probe stay at 0, which shows that the reference was
    // redirected to the copy.
    EXPECT_EQ(prefab.value->Root().GetComponent<ClickProbe>()->haptics, 0);
    EXPECT_EQ(m_probe->haptics, 0);
}

TEST_F(EventSystemTest, PointerOverGameObjectFollowsThePointer) {
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    // Movement without a press is enough to update what the pointer is over.
    m_pointer->Queue({ScriptedPointer::Move(kA)});
    m_runtime.Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject());
    m_pointer->Queue({ScriptedPointer::Move(kEmpty)});
    m_runtime.Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ToggleFlipsAndShowsItsGraphic) {
    auto* toggle = Testing::FindComponent<Toggle>("Canvas/Toggle");
    auto* check = Testing::FindComponent<Image>("Canvas/Toggle/Check");
    ASSERT_TRUE(toggle && check);
    std::vector<bool> heard;
    Rx::Subscription s = toggle->OnValueChanged().AddListener([&](bool on) { heard.push_back(on); });
    // Two clicks bring the toggle back to its starting state, so the graphic is compared once for
    // off and once for on.
    for (int i = 0; i < 2; ++i) {
        m_pointer->Queue({ScriptedPointer::Down(kToggle)});
        m_pointer->Queue({ScriptedPointer::Up(kToggle)});
        m_runtime.RunFrames(2);
        EXPECT_EQ(check->Enabled(), toggle->IsOn());
    }
    // The first value heard is false: the scene sets no initial state, and the toggle starts out
    // on.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Engine::UI
