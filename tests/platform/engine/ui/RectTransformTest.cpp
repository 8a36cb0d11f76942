// Layout of UI rectangles under a screen-space canvas: the anchors table with and without a
// CanvasScaler, scale modes, nested rectangles, and moves through the Transform API.
#include "UiTestSupport.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::UI {
namespace {

using Testing::Find;
using Testing::LoadUi;
using Testing::Near;

// Builds small canvases from JSON and compares the resulting rectangles, in screen pixels, with
// values worked out by hand. The helpers write the anchors, pivot, offset and size of an element
// as JSON and find its RectTransform again by path after the load. The tests then read the layout
// directly, change it through setters, or run frames to see what the canvas layout keeps and what
// it restores. Offsets and sizes are in canvas units, so a scaler's factor lies between them and
// the pixels.
std::string Vec(Vector2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

// Writes a complete leaf object with all five layout fields and no components, so the tests do not
// lean on default values. The braces are closed here: a caller can join elements with commas but
// cannot add children to one.
std::string Element(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                    Vector2 size) {
    return R"({"name": ")" + name + R"(", "transform": {"type": "RectTransform", "fields": {"m_anchorMin": )" +
           Vec(anchorMin) + R"(, "m_anchorMax": )" + Vec(anchorMax) + R"(, "m_pivot": )" + Vec(pivot) +
           R"(, "m_anchoredPosition": )" + Vec(position) + R"(, "m_sizeDelta": )" + Vec(size) + "}}}";
}

// `path` starts at a root object, as in "Canvas/Panel/Right". The cast tells a RectTransform from
// a plain Transform, for which it gives null.
RectTransform& RectOf(const std::string& path) {
    GameObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto* rect = dynamic_cast<RectTransform*>(&go->GetTransform());
    EXPECT_NE(rect, nullptr) << path;
    return *rect;
}

// Authored in canvas units; expected in screen pixels for a 1080 x 1920 screen, unscaled and
// with a scaler fitting a 540 x 960 reference (scale 2).
TEST(RectTransform, AnchorsPlaceRectanglesInScreenPixels) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect unscaled;
        Rect scaled;
        Vector2 unscaledPosition, scaledPosition;
    };
    // The pivot goes to its anchor point plus the offset, and the rectangle is laid around it. For
    // the left pivot: (540 + 10, 960 - 20) = (550, 940), so the left edge is 550 and the bottom
    // 940 - 50 = 890. Scaled by 2, the offset becomes (20, -40) and the size 400 x 200, giving
    // (560, 920) and a bottom of 820. With stretched anchors the size is added to the anchor box:
    // 1080 - 40 = 1040.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         {440, 910, 200, 100}, {340, 860, 400, 200}, {540, 960}, {540, 960}},
        {"centre, offset, left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {10, -20}, {200, 100},
         {550, 890, 200, 100}, {560, 820, 400, 200}, {550, 940}, {560, 920}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, {540, 960}, {540, 960}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-40, -100},
         {20, 60, 1040, 1820}, {40, 120, 1000, 1720}, {540, 970}, {540, 980}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
         {10, 20, 100, 50}, {20, 40, 200, 100}, {10, 20}, {20, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
         {970, 1850, 100, 50}, {860, 1780, 200, 100}, {1070, 1900}, {1060, 1880}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150},
         {0, 1770, 1080, 150}, {0, 1620, 1080, 300}, {540, 1920}, {540, 1920}},
    };
    for (const bool scaled : {false, true}) {
        Runtime runtime(Testing::PortraitScreen());
        std::string children;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // Elements are named by index, and the second loop uses the same index to find them
            // again.
            children += (i ? "," : "") + Element("E" + std::to_string(i), c.anchorMin, c.anchorMax, c.pivot,
                                                 c.anchoredPosition, c.sizeDelta);
        }
        const std::string scaler = scaled ? R"(, {"type": "CanvasScaler", "fields": {"m_uiScaleMode": "ScaleWithScreenSize",
                                                "m_referenceResolution": [540, 960], "m_matchWidthOrHeight": 0}})"
                                          : "";
        ASSERT_TRUE(LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
                               "components": [{"type": "Canvas"})" + scaler + R"(], "children": [)" + children + "]}"));
        // Matching the width gives 1080 / 540 = 2. Checked first, since every scaled expectation
        // in the table rests on it.
        EXPECT_FLOAT_EQ(Testing::FindComponent<Canvas>("Canvas")->ScaleFactor(), scaled ? 2.0f : 1.0f);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            RectTransform& rect = RectOf("Canvas/E" + std::to_string(i));
            const char* variant = scaled ? "scaled" : "unscaled";
            EXPECT_TRUE(Near(rect.WorldRect(), scaled ? c.scaled : c.unscaled)) << c.name << ", " << variant;
            // Position is the pivot's place on the screen, not the rectangle's corner, so it has
            // its own column in the table.
            const Vector3 p = rect.Position();
            EXPECT_TRUE(Near(Vector2(p.x, p.y), scaled ? c.scaledPosition : c.unscaledPosition)) << c.name << ", " << variant;
            // The authored offset must read back unchanged in both variants: scaling affects the
            // pixels, not the stored canvas units.
            EXPECT_TRUE(Near(rect.AnchoredPosition(), c.anchoredPosition)) << c.name << ", " << variant;
        }
    }
}

TEST(RectTransform, ScalerModesFitTheReferenceToTheScreen) {
    Runtime runtime(Testing::PortraitScreen(2160, 1920));  // twice as wide as the reference, as high
    ASSERT_TRUE(LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
                           "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
                           "children": [)" + Element("Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}) + "]}"));
    auto* canvas = Testing::FindComponent<Canvas>("Canvas");
    auto* scaler = Testing::FindComponent<CanvasScaler>("Canvas");
    ASSERT_TRUE(canvas && scaler);
    scaler->SetReferenceResolution({1080, 1920});

    struct Case {
        const char* name;
        ScaleMode mode;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        float expected;
    };
    // The width ratio is 2160 / 1080 = 2 and the height ratio 1920 / 1920 = 1. Halfway between
    // them on a log scale is 2^0.5 = 1.414, not the average 1.5. Expand takes the smaller ratio
    // and Shrink the larger.
    const Case cases[] = {
        {"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
        {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 2},
        {"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
        {"halfway, on a log scale", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.4142135f},
        {"expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1},
        {"shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 2},
    };
    // One scaler serves all the cases, so each sets every property it depends on. The factor 1.5
    // is set each time but shows only in the constant pixel size case, and the results are read
    // without a frame in between.
    for (const Case& c : cases) {
        scaler->SetScaleFactor(1.5f);
        scaler->SetUiScaleMode(c.mode);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << c.name;
        const RectTransform& root = *canvas->GetRectTransform();
        // The root is measured in canvas units, so it shrinks as the scale grows: at 1.5 it is
        // 1440 x 1280.
        EXPECT_TRUE(Near(root.Rect().Size(), Vector2(2160, 1920) / c.expected)) << c.name;
        // Whatever the scale, a stretched child covers the screen, in pixels.
        EXPECT_TRUE(Near(RectOf("Canvas/Full").WorldRect(), Rect(0, 0, 2160, 1920))) << c.name;
    }
}

// A root canvas covers the screen wherever it hangs: under a moved and scaled plain object,
// or under a RectTransform of no canvas.
TEST(RectTransform, RootCanvasCoversTheScreenUnderAnyParent) {
    Runtime runtime(Testing::PortraitScreen());
    // The same canvas is placed under both holders, so it is looked up by its full path.
    const std::string canvas = R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
                                   "children": [)" + Element("Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}) + "]}";
    ASSERT_TRUE(LoadUi(R"({"name": "Plain", "transform": {"fields": {"m_localPosition": [100, 50, 0], "m_localScale": [2, 2, 2]}},
                           "children": [)" + canvas + R"(]},
                          {"name": "Framed", "transform": {"type": "RectTransform", "fields": {"m_anchoredPosition": [30, 40]}},
                           "children": [)" + canvas + "]}"));
    for (const char* holder : {"Plain", "Framed"}) {
        const std::string path = std::string(holder) + "/Canvas";
        // The first holder is checked before any frame has run, so loading alone must already
        // cancel its offset and its scale of 2.
        EXPECT_TRUE(Near(RectOf(path).WorldRect(), Rect(0, 0, 1080, 1920))) << holder;
        runtime.Frame();
        EXPECT_TRUE(Near(RectOf(path + "/Full").WorldRect(), Rect(0, 0, 1080, 1920))) << holder;
        Find(holder)->GetTransform().SetLocalPosition({7, 7, 0});  // the next frame's layout puts the canvas back
        runtime.Frame();
        EXPECT_TRUE(Near(RectOf(path + "/Full").WorldRect(), Rect(0, 0, 1080, 1920))) << holder;
    }
}

TEST(RectTransform, ChildRectFollowsItsParentRectAtOnce) {
    Runtime runtime(Testing::PortraitScreen());
    ASSERT_TRUE(LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
                           "children": [{"name": "Panel", "transform": {"type": "RectTransform", "fields": {
                               "m_anchorMin": [0, 0], "m_anchorMax": [0, 0], "m_pivot": [0, 0],
                               "m_anchoredPosition": [100, 100], "m_sizeDelta": [400, 200]}},
                             "children": [)" +
                       Element("Right", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}) + "]}]}"));
    RectTransform& panel = RectOf("Canvas/Panel");
    RectTransform& right = RectOf("Canvas/Panel/Right");
    // Panel spans x 100..500, and the anchors take its right half, 300..500. The size of -20
    // shrinks that 200 x 200 box to 180 x 180 around its centre, which puts the corner at (310,
    // 110).
    EXPECT_TRUE(Near(right.WorldRect(), Rect(310, 110, 180, 180)));

    panel.SetSizeDelta({600, 200});  // no frame in between
    // The right half is now 400..700, so the width is 300 - 20 = 280 and the left edge 410.
    EXPECT_TRUE(Near(right.WorldRect(), Rect(410, 110, 280, 180)));

    right.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    // The requested width is total, while the stored size is relative to the anchor box: 100 - 300
    // = -200. The vertical part keeps its -20.
    EXPECT_TRUE(Near(right.SizeDelta(), Vector2(-200, -20)));
    EXPECT_TRUE(Near(right.WorldRect(), Rect(500, 110, 100, 180)));
}

// Offsets are the corners against the anchor box; setting one moves only that corner.
TEST(RectTransform, OffsetsMoveOneCornerAndKeepTheOther) {
    Runtime runtime(Testing::PortraitScreen());
    ASSERT_TRUE(LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
                           "children": [)" +
                       Element("Card", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {10, 20}, {-40, 300}) + "]}"));
    RectTransform& card = RectOf("Canvas/Card");
    // The lower corner is the offset minus pivot times size: (10 - 0, 20 - 300). The upper corner
    // adds the rest of the size: (10 - 40, 20 + 0).
    EXPECT_TRUE(Near(card.OffsetMin(), Vector2(10, -280)));
    EXPECT_TRUE(Near(card.OffsetMax(), Vector2(-30, 20)));
    // The anchors span x 270..810 at y = 960, so the corners are (270 + 10, 960 - 280) and (810 -
    // 30, 960 + 20).
    EXPECT_TRUE(Near(card.WorldRect(), Rect(280, 680, 500, 300)));

    card.SetOffsetMin({0, -400});
    EXPECT_TRUE(Near(card.OffsetMin(), Vector2(0, -400)));
    EXPECT_TRUE(Near(card.OffsetMax(), Vector2(-30, 20)));
    // The upper corner stays at (780, 980) while the lower one moves to (270, 560), so the size
    // grows to 510 x 420.
    EXPECT_TRUE(Near(card.WorldRect(), Rect(270, 560, 510, 420)));
    card.SetOffsetMax({-100, 100});
    EXPECT_TRUE(Near(card.OffsetMin(), Vector2(0, -400)));
    // Now the lower corner stays and the upper one moves to (710, 1060).
    EXPECT_TRUE(Near(card.WorldRect(), Rect(270, 560, 440, 500)));
}

// The game places a text at a screen point through the Transform API; the position must
// hold through the frame's layout, and the offset must follow it.
TEST(RectTransform, ScreenPositionSetThroughTransformHoldsAndMovesTheOffset) {
    Runtime runtime(Testing::PortraitScreen());
    ASSERT_TRUE(LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
                           "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {
                               "m_uiScaleMode": "ScaleWithScreenSize", "m_referenceResolution": [540, 960]}}],
                           "children": [)" +
                       Element("Percent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}) + "," +
                       Element("Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}) + "]}"));
    RectTransform& percent = RectOf("Canvas/Percent");
    percent.SetPosition({300, 400, 0});
    // Compared exactly: the position set must come back without rounding from the conversion to
    // canvas units.
    EXPECT_EQ(percent.Position(), Vector3(300, 400, 0));
    // From the centre (540, 960) the point is (-240, -560) pixels away, halved by the scale of 2.
    EXPECT_TRUE(Near(percent.AnchoredPosition(), Vector2(-120, -280)));  // canvas units: half the pixels

    runtime.RunFrames(2);
    EXPECT_EQ(percent.Position(), Vector3(300, 400, 0));
    EXPECT_TRUE(Near(percent.AnchoredPosition(), Vector2(-120, -280)));
    // The 100 x 40 size is doubled to 200 x 80 pixels and centred on (300, 400).
    EXPECT_TRUE(Near(percent.WorldRect(), Rect(200, 360, 200, 80)));

    // A wider screen: the scale doubles again; the offset stays in canvas units.
    runtime.GetDevice().screenWidth = 2160;
    runtime.GetDevice().screenHeight = 3840;
    // The new size reaches the canvas through a frame's layout, so one has to run before the
    // checks.
    runtime.Frame();
    EXPECT_TRUE(Near(RectOf("Canvas/Full").WorldRect(), Rect(0, 0, 2160, 3840)));
    const Vector3 moved = percent.Position();
    // The scale is now 4, so the offset (-120, -280) becomes (-480, -1120) pixels from the new
    // centre (1080, 1920). The pixel position set earlier is not kept; the offset is.
    EXPECT_TRUE(Near(Vector2(moved.x, moved.y), Vector2(1080 - 480, 1920 - 1120)));
}

}  // namespace
}  // namespace Engine::UI
