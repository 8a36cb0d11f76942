// Layout groups: where a row or a column puts its children for each setting, and when it
// does so.
#include "UiTestSupport.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Engine::UI {
namespace {

using Testing::Find;
using Testing::LoadUi;
using Testing::Near;

// A group of `width` x 100 at the canvas's bottom-left corner, so world rects read as places
// in the group (y up), with children A 50x20, B 100x40, D (inactive) and C 30x60. A asks for
// 60x30 and B for 80 wide, at least 20, taking the width left over; C has no layout element.
std::string GroupScene(const std::string& type, const std::string& fields, float width) {
    // Each child is one JSON object. The text in extra lands after the transform's closing brace,
    // still inside the child, so it has to bring its own leading comma, or be empty.
    const auto child = [](const std::string& name, int w, int h, const std::string& extra) {
        return R"({"name": ")" + name + R"(", "transform": {"type": "RectTransform", "fields": {"m_sizeDelta": [)" +
               std::to_string(w) + ", " + std::to_string(h) + "]}}" + extra + "}";
    };
    // D stands between B and C in the children's order and is 999 wide, so if an inactive child
    // took up room, C would land far off its expected place.
    return R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Group", "transform": {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [0, 0],
            "m_pivot": [0, 0], "m_sizeDelta": [)" +
           std::to_string(width) + R"(, 100]}}, "components": [{"type": ")" + type + R"(", "fields": {)" + fields +
           R"(}}], "children": [)" +
           child("A", 50, 20,
                 R"(, "components": [{"type": "LayoutElement", "fields": {"m_preferredWidth": 60, "m_preferredHeight": 30}}])") +
           ", " +
           child("B", 100, 40,
                 R"(, "components": [{"type": "LayoutElement", "fields": {"m_minWidth": 20, "m_preferredWidth": 80, "m_flexibleWidth": 1}}])") +
           ", " + child("D", 999, 999, R"(, "active": false)") + ", " + child("C", 30, 60, "") + "]}]}";
}

// A missing object is recorded as a failure and gives an empty Rect, so the test goes on to check
// the remaining children instead of stopping.
Rect WorldRectOf(const std::string& path) {
    GameObject* go = Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go != nullptr ? RectTransform::Of(go->GetTransform())->WorldRect() : Rect();
}

// One group setting and where it puts the active children. The fields string is the inside of the
// group's JSON "fields" object, so an empty string leaves the defaults in force.
struct Case {
    const char* name;
    const char* type;
    const char* fields;
    float width;
    std::array<Rect, 3> expected;  // A, B, C: x, y, width, height
};

// World y grows upwards and the group is 100 high from y 0, so a child at the top has y = 100 -
// its height: A, 20 high, sits at 80. D's place is not checked here because it is inactive.
TEST(LayoutGroup, PlacesItsChildrenBySettings) {
    // The width each cell gains when 400 is shared out: the children take 50 + 100 + 30 = 180, and
    // the remaining 220 is split among three. B's cell then starts at 50 + third, and a centred
    // child moves a further third / 2 into its own cell.
    const float third = 220.0f / 3.0f;
    // When widths are controlled, A asks for 60, B for 80 and C for 0. In 400 the spare 260 all
    // goes to the flexible B, giving 340. In 100 the row lies between its minimum total of 20 and
    // its preferred total of 140, so every child gets (100 - 20) / (140 - 20) = 2/3 of the way
    // from min to preferred: A 40, B 20 + 40 = 60. Centring works on the whole row: 180 plus two
    // gaps of 10 leaves 200 spare, so A starts at 100.
    const Case cases[] = {
        {"a row, top-left", "HorizontalLayoutGroup", "", 400, {{{0, 80, 50, 20}, {50, 60, 100, 40}, {150, 40, 30, 60}}}},
        {"padding and spacing", "HorizontalLayoutGroup",
         R"("m_padding": {"m_left": 10, "m_right": 20, "m_top": 5, "m_bottom": 15}, "m_spacing": 8)", 400,
         {{{10, 75, 50, 20}, {68, 55, 100, 40}, {176, 35, 30, 60}}}},
        {"centred", "HorizontalLayoutGroup", R"("m_childAlignment": "MiddleCenter", "m_spacing": 10)", 400,
         {{{100, 40, 50, 20}, {160, 30, 100, 40}, {270, 20, 30, 60}}}},
        {"lower right inside padding", "HorizontalLayoutGroup",
         R"("m_childAlignment": "LowerRight", "m_padding": {"m_right": 10, "m_bottom": 10})", 400,
         {{{210, 10, 50, 20}, {260, 10, 100, 40}, {360, 10, 30, 60}}}},
        {"expanded cells keep their children's sizes", "HorizontalLayoutGroup", R"("m_childForceExpandWidth": true)", 400,
         {{{0, 80, 50, 20}, {50 + third, 60, 100, 40}, {150 + 2 * third, 40, 30, 60}}}},
        {"expanded cells, centred in them", "HorizontalLayoutGroup",
         R"("m_childForceExpandWidth": true, "m_childAlignment": "MiddleCenter")", 400,
         {{{third / 2, 40, 50, 20}, {50 + third * 1.5f, 30, 100, 40}, {150 + third * 2.5f, 20, 30, 60}}}},
        {"controlled: preferred sizes, the rest to the flexible child", "HorizontalLayoutGroup",
         R"("m_childControlWidth": true, "m_childControlHeight": true)", 400,
         {{{0, 70, 60, 30}, {60, 100, 340, 0}, {400, 100, 0, 0}}}},
        {"controlled and expanded across", "HorizontalLayoutGroup",
         R"("m_childControlWidth": true, "m_childControlHeight": true, "m_childForceExpandHeight": true)", 400,
         {{{0, 0, 60, 100}, {60, 0, 340, 100}, {400, 0, 0, 100}}}},
        {"controlled in too little room: between min and preferred", "HorizontalLayoutGroup",
         R"("m_childControlWidth": true)", 100, {{{0, 80, 40, 20}, {40, 60, 60, 40}, {100, 40, 0, 60}}}},
        {"a column with padding and spacing", "VerticalLayoutGroup",
         R"("m_padding": {"m_left": 7, "m_top": 5}, "m_spacing": 10)", 400,
         {{{7, 75, 50, 20}, {7, 25, 100, 40}, {7, -45, 30, 60}}}},
        {"a column too long to centre starts at the top", "VerticalLayoutGroup", R"("m_childAlignment": "MiddleCenter")",
         400, {{{175, 80, 50, 20}, {150, 40, 100, 40}, {185, -20, 30, 60}}}},
    };
    // Each case gets its own runtime, so the objects of one case cannot be found by the lookups of
    // the next.
    for (const Case& c : cases) {
        // The checks below all share the same lines for every case, and WorldRectOf can fail too,
        // so the trace is what tells which setting went wrong.
        SCOPED_TRACE(c.name);
        Runtime runtime(Testing::PortraitScreen());
        ASSERT_TRUE(LoadUi(GroupScene(c.type, c.fields, c.width)));
        // The rects are read only after a frame, since that is when the group places its children.
        runtime.Frame();
        EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/A"), c.expected[0]));
        EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/B"), c.expected[1]));
        EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/C"), c.expected[2]));
    }
}

// A change lays the row out in the next layout step, Rebuild at once; an idle row costs nothing.
TEST(LayoutGroup, ChangesLayTheRowOutAgain) {
    Runtime runtime(Testing::PortraitScreen());
    ASSERT_TRUE(LoadUi(GroupScene("HorizontalLayoutGroup", "", 400)));
    runtime.Frame();
    // The count is taken after the first frame, which includes the initial layout, so only later
    // layouts can raise it.
    const long long settled = Canvas::LayoutCount();
    runtime.RunFrames(5);
    EXPECT_EQ(Canvas::LayoutCount(), settled);

    // No frame runs between this change and the check of B, so B can only have moved from 50 to 70
    // through Rebuild.
    RectTransform::Of(Find("Canvas/Group/A")->GetTransform())->SetSizeDelta({70, 20});
    auto* group = Find("Canvas/Group")->GetComponent<HorizontalLayoutGroup>();
    group->Rebuild();
    EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/B"), {70, 60, 100, 40}));

    // Here nothing is rebuilt by hand: the setter alone must get the row laid out by the next
    // frame, with B at 70 + 5 = 75.
    group->SetSpacing(5);
    runtime.Frame();
    EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/B"), {75, 60, 100, 40}));

    // Once active, D takes its turn between B and C: it starts at 75 + 100 + 5 = 180, and C
    // follows at 180 + 999 + 5 = 1184. Hanging from the top edge, D has y = 100 - 999 = -899.
    Find("Canvas/Group/D")->SetActive(true);
    runtime.Frame();
    EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/D"), {180, -899, 999, 999}));
    EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/C"), {1184, 40, 30, 60}));

    // With B out of the row and widths controlled, A shrinks to its preferred 60 and D comes next
    // at 60 + 5 = 65. D has no layout element, so its width becomes 0, while its height is not
    // controlled and stays 999.
    Find("Canvas/Group/B")->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    group->SetChildControlWidth(true);
    runtime.Frame();
    EXPECT_TRUE(Near(WorldRectOf("Canvas/Group/D"), {65, -899, 0, 999}));

    // The row must settle again after all these changes, not just after loading, so a fresh count
    // is compared over idle frames.
    const long long changed = Canvas::LayoutCount();
    runtime.RunFrames(5);
    EXPECT_EQ(Canvas::LayoutCount(), changed);
}

}  // namespace
}  // namespace Engine::UI
