// When canvases lay out: a tree with nothing changed is not laid out again, and each kind of
// change that reaches a tree without a layout of its own is laid out by the next frame.
#include "UiTestSupport.h"

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Engine::UI {
namespace {

using Testing::Find;
using Testing::LoadUi;
using Testing::Near;

RectTransform& RectOf(GameObject& go) {
    auto* rect = RectTransform::Of(go.GetTransform());
    EXPECT_NE(rect, nullptr) << go.Path();
    return *rect;
}

RectTransform& RectOf(const std::string& path) {
    GameObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    return RectOf(*go);
}

Keyframe Key(float value) {
    Keyframe k;
    k.m_value = value;
    return k;
}

// The UI manager's three roots under one plain object, and a HUD with a bar and a text.
constexpr const char* kManagerAndHud = R"(
    {"name": "Manager", "children": [
        {"name": "Hud", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]},
        {"name": "Panels", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]},
        {"name": "Messages", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]}]},
    {"name": "Game", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
     "children": [{"name": "Bar", "transform": {"type": "RectTransform", "fields": {"m_anchorMax": [0.5, 1]}}},
                  {"name": "Percent", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]})";

TEST(CanvasLayout, IdleTreesAreNotLaidOutAgain) {
    Runtime runtime(Testing::PortraitScreen());
    ASSERT_TRUE(LoadUi(kManagerAndHud));
    runtime.Frame();
    const long long settled = Canvas::LayoutCount();
    runtime.RunFrames(30);
    EXPECT_EQ(Canvas::LayoutCount(), settled);

    // A HUD that sets its bar and its text to what they are, every frame.
    for (int k = 0; k < 30; ++k) {
        RectOf("Game/Bar").SetAnchorMax({0.5f, 1});
        RectOf("Game/Percent").SetLocalScale({1, 1, 1});
        runtime.Frame();
    }
    EXPECT_EQ(Canvas::LayoutCount(), settled);

    // A text placed at a screen point: its tree alone, once.
    RectOf("Game/Percent").SetPosition({300, 400, 0});
    runtime.RunFrames(30);
    EXPECT_EQ(Canvas::LayoutCount(), settled + 1);
    EXPECT_EQ(RectOf("Game/Percent").Position(), Vector3(300, 400, 0));
}

// Holder (plain) > Canvas (root) > Panel (stretched, 40 px margins) > Leaf (100 x 50 in the
// panel's top-right corner) and Inner (a nested canvas, 200 x 100 in the middle); Outside
// (plain) > Loose (inactive, anchored as Leaf is); Mover, moved and scaled.
constexpr const char* kTree = R"(
    {"name": "Holder", "children": [
        {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
         "children": [
            {"name": "Panel", "transform": {"type": "RectTransform", "fields": {
                "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [-80, -80]}},
             "children": [
                {"name": "Leaf", "transform": {"type": "RectTransform", "fields": {
                    "m_anchorMin": [1, 1], "m_anchorMax": [1, 1], "m_pivot": [1, 1], "m_sizeDelta": [100, 50]}}},
                {"name": "Inner", "transform": {"type": "RectTransform", "fields": {"m_sizeDelta": [200, 100]}},
                 "components": [{"type": "Canvas"}]}]}]}]},
    {"name": "Outside", "children": [
        {"name": "Loose", "active": false, "transform": {"type": "RectTransform", "fields": {
            "m_anchorMin": [1, 1], "m_anchorMax": [1, 1], "m_pivot": [1, 1], "m_sizeDelta": [100, 50]}}}]},
    {"name": "Mover", "transform": {"fields": {"m_localPosition": [100, 50, 0], "m_localScale": [2, 2, 2]}}})";

TEST(CanvasLayout, EachKindOfChangeIsLaidOutByTheNextFrame) {
    const Rect corner(940, 1830, 100, 50);  // Leaf, laid out
    struct Case {
        const char* name;
        std::function<GameObject*()> change;  // the object to look at afterwards
        Rect expected;
    };
    const Case cases[] = {
        {"a panel's size animated",
         [] {
             AnimationClip clip;
             clip.AddCurve("Panel", "m_sizeDelta.x", {Key(-280)});
             ClipSampler(*Find("Holder/Canvas")).Sample(clip, 0.0);
             return Find("Holder/Canvas/Panel/Leaf");
         },
         Rect(840, 1830, 100, 50)},
        {"the scaler's factor animated",
         [] {
             AnimationClip clip;
             clip.AddCurve("", "m_scaleFactor", {Key(2)});
             ClipSampler(*Find("Holder/Canvas")).Sample(clip, 0.0);
             return Find("Holder/Canvas/Panel/Leaf");
         },
         Rect(800, 1740, 200, 100)},
        {"the root's own rectangle moved",
         [] {
             Find("Holder/Canvas")->GetTransform().SetLocalPosition({7, 7, 0});
             return Find("Holder/Canvas/Panel/Leaf");
         },
         corner},
        {"the holder put under a moved object, keeping its local values",
         [] {
             Find("Holder")->GetTransform().SetParent(&Find("Mover")->GetTransform(), false);
             return Find("Mover/Holder/Canvas/Panel/Leaf");
         },
         corner},
        {"an element put under the panel, keeping its local values",
         [] {
             Find("Outside/Loose")->GetTransform().SetParent(&Find("Holder/Canvas/Panel")->GetTransform(), false);
             return Find("Holder/Canvas/Panel/Loose");
         },
         corner},
        {"an inactive copy placed under the panel",
         [] { return Instantiate(*Find("Outside/Loose"), &Find("Holder/Canvas/Panel")->GetTransform()); }, corner},
        {"the canvas over a nested one disabled",
         [] {
             Find("Holder/Canvas")->GetComponent<Canvas>()->SetEnabled(false);
             return Find("Holder/Canvas/Panel/Inner");
         },
         Rect(0, 0, 1080, 1920)},
    };
    for (const Case& c : cases) {
        Runtime runtime(Testing::PortraitScreen());
        ASSERT_TRUE(LoadUi(kTree));
        runtime.Frame();
        ASSERT_TRUE(Near(RectOf("Holder/Canvas/Panel/Leaf").WorldRect(), corner)) << c.name;
        ASSERT_TRUE(Near(RectOf("Holder/Canvas/Panel/Inner").WorldRect(), Rect(440, 910, 200, 100))) << c.name;
        GameObject* changed = c.change();
        ASSERT_NE(changed, nullptr) << c.name;
        runtime.Frame();
        EXPECT_TRUE(Near(RectOf(*changed).WorldRect(), c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace Engine::UI
