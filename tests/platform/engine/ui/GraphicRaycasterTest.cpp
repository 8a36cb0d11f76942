// Which graphics a pointer hits, front-most first: sorting orders of root and nested
// canvases, children over parents, later siblings over earlier ones; what is skipped.
#include "UiTestSupport.h"

#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::UI {
namespace {

using Testing::LoadUi;

// Casts rays at a scene of overlapping rectangles and compares the paths of the hit objects, in
// order, with lists written by hand. Small helpers build the JSON for the rectangles, and the
// fixture combines them into two screen canvases, a nested one and a world-space one. One test
// asks the event system, which gathers the hits of several canvases, and the other asks a single
// raycaster. Neither runs a frame, so the hits come from the scene as loaded or as just changed.
std::string RectJson(const char* fields) { return std::string(R"("transform": {"type": "RectTransform", "fields": {)") + fields + "}}"; }

// Gives a size and no anchors, so the rectangle sits on its parent's centre: x 490..590, y
// 910..1010 under the canvas.
const char* const kCentre100 = R"("m_sizeDelta": [100, 100])";
const char* const kStretch = R"("m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0])";

class GraphicRaycasterTest : public ::testing::Test {
protected:
    GraphicRaycasterTest() : m_runtime(Testing::PortraitScreen()) {
        const std::string image = R"({"type": "Image"})";
        // Popup is the first sibling, so by hierarchy alone its panel would lie behind Back and
        // Btn; its sorting order of 1 lifts it to the front. Ghost, Hidden, Off, Inside and Shrunk
        // come after Btn and cover or sit at the centre, so one that was not skipped would appear
        // in the results. Poster spans -1960..3040 by -1540..3460, which contains every tested
        // point, yet no expected list has it.
        const std::string objects =
            R"({"name": "Canvas", "transform": {"type": "RectTransform"},
                "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
                {"name": "Popup", )" + RectJson("") + R"(, "components": [{"type": "Canvas", "fields": {
                     "m_overrideSorting": true, "m_sortingOrder": 1}}],
                 "children": [{"name": "Panel", )" + RectJson(kCentre100) + R"(, "components": [)" + image + R"(]}]},
                {"name": "Back", )" + RectJson(kStretch) + R"(, "components": [)" + image + R"(]},
                {"name": "Btn", "layer": "UIBtn", )" + RectJson(R"("m_sizeDelta": [300, 100])") +
            R"(, "components": [)" + image + R"(, {"type": "Button"}],
                 "children": [{"name": "Label", )" + RectJson(kStretch) + R"(, "components": [{"type": "Text"}]}]},
                {"name": "Ghost", )" + RectJson(kCentre100) + R"(, "components": [{"type": "Image", "fields": {"m_raycastTarget": false}}]},
                {"name": "Hidden", "active": false, )" + RectJson(kCentre100) + R"(, "components": [)" + image + R"(]},
                {"name": "Off", )" + RectJson(kCentre100) + R"(, "components": [{"type": "Image", "enabled": false}]},
                {"name": "Group", )" + RectJson("") + R"(, "components": [{"type": "CanvasGroup", "fields": {"m_blocksRaycasts": false}}],
                 "children": [{"name": "Inside", )" + RectJson(kCentre100) + R"(, "components": [)" + image + R"(]}]},
                {"name": "Shrunk", "transform": {"type": "RectTransform", "fields": {"m_localScale": [0, 0, 1], )" +
            kCentre100 + R"(}}, "components": [)" + image + R"(]}
            ]},
            {"name": "Under", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas", "fields": {"m_sortingOrder": -1}}, {"type": "GraphicRaycaster"}],
             "children": [{"name": "Sheet", )" + RectJson(kStretch) + R"(, "components": [)" + image + R"(]}]},
            {"name": "World", "transform": {"type": "RectTransform", "fields": {
                 "m_anchoredPosition": [540, 960], "m_sizeDelta": [5000, 5000]}},
             "components": [{"type": "Canvas", "fields": {"m_renderMode": "WorldSpace"}}, {"type": "GraphicRaycaster"}],
             "children": [{"name": "Poster", )" + RectJson(kStretch) + R"(, "components": [)" + image + R"(]}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]})";
        EXPECT_TRUE(LoadUi(objects));
    }

    // Keeps the order of the results, since the front-to-back order is what the tests compare.
    static std::vector<std::string> Paths(const std::vector<RaycastResult>& results) {
        std::vector<std::string> paths;
        for (const RaycastResult& r : results) paths.push_back(r.gameObject->Path());
        return paths;
    }

    Runtime m_runtime;
};

TEST_F(GraphicRaycasterTest, AllCanvasesReportTheFrontMostFirst) {
    struct Case {
        Vector2 point;
        std::vector<std::string> expected;
    };
    // Btn is 300 wide around x = 540, so it covers 390 up to but not including 690. Panel covers
    // 490..590 and is therefore missing at 390. At (10, 10) only the stretched images remain, and
    // x = -5 is off the screen, where even those end.
    const Case cases[] = {
        {{540, 960}, {"Canvas/Popup/Panel", "Canvas/Btn/Label", "Canvas/Btn", "Canvas/Back", "Under/Sheet"}},
        {{390, 960}, {"Canvas/Btn/Label", "Canvas/Btn", "Canvas/Back", "Under/Sheet"}},  // the button's left edge
        {{690, 960}, {"Canvas/Back", "Under/Sheet"}},                                     // its right edge is outside
        {{10, 10}, {"Canvas/Back", "Under/Sheet"}},
        {{-5, 10}, {}},
    };
    auto* events = Testing::FindComponent<EventSystem>("EventSystem");
    ASSERT_NE(events, nullptr);
    for (const Case& c : cases) {
        PointerEventData data;
        // The position is the one input set here; the rest of the event data keeps its defaults.
        data.position = c.point;
        std::vector<RaycastResult> results;
        events->RaycastAll(data, results);
        EXPECT_EQ(Paths(results), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(GraphicRaycasterTest, OneRaycasterReportsItsCanvasWithTheHitLayers) {
    auto* raycaster = Testing::FindComponent<GraphicRaycaster>("Canvas");
    ASSERT_NE(raycaster, nullptr);
    PointerEventData data;
    data.position = {540, 960};
    std::vector<RaycastResult> results;
    raycaster->Raycast(data, results);
    // Under/Sheet is absent because it belongs to another root canvas, while the nested Popup
    // canvas, which has no raycaster of its own, is reported by this one. The check is fatal
    // because the lines below index into the results.
    ASSERT_EQ(Paths(results), (std::vector<std::string>{"Canvas/Popup/Panel", "Canvas/Btn/Label", "Canvas/Btn", "Canvas/Back"}));
    EXPECT_EQ(results[0].sortingOrder, 1);
    EXPECT_EQ(results[1].sortingOrder, 0);
    EXPECT_EQ(Layers::LayerToName(results[2].gameObject->Layer()), "UIBtn");
    // The label does not take over its parent's UIBtn layer: a hit carries the layer of the very
    // object that was hit.
    EXPECT_EQ(Layers::LayerToName(results[1].gameObject->Layer()), "Default");
    EXPECT_EQ(results[2].module, raycaster);

    // Deactivating the button takes it and its label out.
    Testing::Find("Canvas/Btn")->SetActive(false);
    // Emptied so that the comparison sees the second cast alone. No frame runs after the
    // deactivation, so it has to count at once.
    results.clear();
    raycaster->Raycast(data, results);
    EXPECT_EQ(Paths(results), (std::vector<std::string>{"Canvas/Popup/Panel", "Canvas/Back"}));
}

}  // namespace
}  // namespace Engine::UI
