// The UI toolbox: safe-area insets, the short number format, Lerp on doubles, Bezier points,
// array slices and shuffles, the canvas-group fade, and the device-change watcher.
#include "core/utils/ArrayExt.h"
#include "core/utils/CanvasGroupTween.h"
#include "core/utils/DeviceChange.h"
#include "core/utils/MathExtension.h"
#include "core/utils/StringUtils.h"
#include "core/utils/UIScreenSafeArea.h"
#include "core/utils/VectorExtension.h"

#include "platform/engine/scene/Application.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using namespace Zarvo::Core::Utils;

// A full-screen rectangle under a canvas with a 1080 x 1920 reference, fitted by the
// component as it wakes; `sides` sets the four side flags.
Engine::UI::RectTransform& FitFullScreen(const std::string& sides) {
    // The text in `sides` is pasted into the component's JSON fields, so it must be empty or a
    // valid list of members. Anchors from 0 to 1 with no size delta make the rectangle fill the
    // canvas before the insets apply. An Engine::Runtime must already exist.
    EXPECT_TRUE(Engine::UI::Testing::LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"m_uiScaleMode": "ScaleWithScreenSize",
            "m_referenceResolution": [1080, 1920]}}],
        "children": [{"name": "Safe", "transform": {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0],
            "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
            "components": [{"type": "UIScreenSafeArea", "fields": {)" + sides + "}}]}]}"));
    return *Engine::UI::RectTransform::Of(Engine::UI::Testing::Find("Canvas/Safe")->GetTransform());
}

TEST(UIScreenSafeArea, InsetsTheSidesThatAreOnByTheAreaOutsideTheSafeArea) {
    struct Case {
        const char* name;
        int width, height;
        Rect safe;
        std::string sides;
        Vector2 offsetMin, offsetMax;
    };
    // Screen pixels become canvas units by their share of the screen: 80 of 2340 pixels, times the
    // reference height of 1920, is about 65.6. The safe area starts at 80 and is 2180 high, which
    // leaves 80 at the top as well.
    const float notch = 80.0f / 2340.0f * 1920.0f;
    const Case cases[] = {
        {"whole screen", 1080, 1920, Rect(0, 0, 1080, 1920), "", {0, 0}, {0, 0}},
        {"notch and home bar", 1080, 2340, Rect(0, 80, 1080, 2180), "", {0, notch}, {0, -notch}},
        {"top off", 1080, 2340, Rect(0, 80, 1080, 2180), R"("m_UpSide": false)", {0, notch}, {0, 0}},
        {"landscape cut-outs", 2000, 1000, Rect(100, 0, 1700, 1000), R"("m_RightSide": false)",
         {100.0f / 2000.0f * 1080.0f, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::RuntimeOptions options = Engine::UI::Testing::PortraitScreen(c.width, c.height);
        // The safe area has to be set before the runtime is built and the UI loaded, because the
        // component fits itself as it wakes. Each case gets its own runtime.
        options.device.safeArea = c.safe;
        Engine::Runtime runtime(options);
        Engine::UI::RectTransform& safe = FitFullScreen(c.sides);
        EXPECT_TRUE(Engine::UI::Testing::Near(safe.OffsetMin(), c.offsetMin));
        EXPECT_TRUE(Engine::UI::Testing::Near(safe.OffsetMax(), c.offsetMax));
    }
}

// The watcher tells the new size and a new orientation it can tell; listeners re-fit.
TEST(UIScreenSafeArea, RefitsWhenTheWatcherSeesTheScreenChange) {
    Engine::Runtime runtime(Engine::UI::Testing::PortraitScreen());
    Engine::UI::RectTransform& safe = FitFullScreen("");
    ASSERT_TRUE(Engine::UI::Testing::LoadUi(R"({"name": "Watcher", "components": [{"type": "DeviceChange"}]})"));
    std::vector<Vector2> sizes;
    std::vector<Engine::DeviceOrientation> turns;
    Rx::Subscription onSize = DeviceChange::OnResolutionChange().Add([&](Vector2 s) { sizes.push_back(s); });
    Rx::Subscription onTurn = DeviceChange::OnOrientationChange().Add([&](Engine::DeviceOrientation o) { turns.push_back(o); });
    // One frame runs on the original screen first, so the edits below reach a watcher that is
    // already running.
    runtime.Frame();

    runtime.GetDevice().screenHeight = 2340;
    runtime.GetDevice().safeArea = Rect(0, 80, 1080, 2180);
    runtime.GetDevice().deviceOrientation = Engine::DeviceOrientation::FaceUp;  // not a change
    // At 60 frames a second, 40 frames take about 0.67 s.
    runtime.RunFrames(40);  // past 0.5 s
    EXPECT_THAT(sizes, testing::ElementsAre(Vector2(1080, 2340)));
    EXPECT_TRUE(turns.empty());
    // Nothing here calls the component: it re-fits in answer to the watcher. The top inset is
    // negative because OffsetMax is measured from the upper right anchor.
    EXPECT_TRUE(Engine::UI::Testing::Near(safe.OffsetMax(), Vector2(0, -80.0f / 2340.0f * 1920.0f)));

    runtime.GetDevice().deviceOrientation = Engine::DeviceOrientation::LandscapeLeft;
    runtime.RunFrames(30);
    EXPECT_THAT(turns, testing::ElementsAre(Engine::DeviceOrientation::LandscapeLeft));
    // A turn without a new size raises the orientation event alone.
    EXPECT_EQ(sizes.size(), 1u);
}

TEST(StringUtils, ToFormatedValueShortensThousandsAndMillions) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"}, {999, "999"}, {-5000, "-5000"},
        {1000, "1.00K"}, {1001, "1.00K"}, {1500, "1.50K"}, {999999, "1000.00K"},
        {1000000, "1.00M"}, {1000001, "1.00M"}, {1234567, "1.23M"}, {3000000000, "3000.00M"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(StringUtils::ToFormatedValue(value), text) << value;
    EXPECT_EQ(StringUtils::ToFormatedValue(12.9), "12");
    EXPECT_EQ(StringUtils::ToFormatedValue(-12.9), "-12");
}

// A parameter of 1.5 counts as 1 and -1 as 0. In between, 2 + (4 - 2) * 0.25 gives 2.5.
TEST(MathExtension, LerpClampsItsParameter) {
    EXPECT_DOUBLE_EQ(MathExtension::Lerp(0, 10, 1.5f), 10);
    EXPECT_DOUBLE_EQ(MathExtension::Lerp(0, 10, -1), 0);
    EXPECT_DOUBLE_EQ(MathExtension::Lerp(2, 4, 0.25f), 2.5);
}

TEST(VectorExtension, BezierPointsRunFromTheFirstToTheLastPoint) {
    const Vector3 p0(0, 0, 0), p1(4, 8, 0), p2(8, 0, 2);
    EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p0, p1, p2, 0), p0);
    EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p0, p1, p2, 1), p2);
    // At 0.5 the weights (1 - t)^2, 2t(1 - t) and t^2 are 0.25, 0.5 and 0.25, which gives the
    // point (4, 4, 0.5).
    EXPECT_TRUE(Vector3::Approximately(VectorExtension::GetBezierCurvePoint(p0, p1, p2, 0.5f),
                                       p0 * 0.25f + p1 * 0.5f + p2 * 0.25f));
    // A parameter above 1 is clamped, so the curve does not run on past its last point.
    EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p0, p1, p2, 2), p2);
}

// The arguments are a start index and a length. Start 5 with length 0 is allowed, as it sits just
// at the end; 3 + 3 runs past the five elements, and start 6 lies outside even with nothing to
// copy. Both give no value.
TEST(ArrayExt, SubArrayCopiesARangeAndShuffleKeepsTheElements) {
    const std::vector<int> data{1, 2, 3, 4, 5};
    EXPECT_THAT(ArrayExt::SubArray(data, 1, 3).value(), testing::ElementsAre(2, 3, 4));
    EXPECT_TRUE(ArrayExt::SubArray(data, 5, 0).value().empty());
    EXPECT_FALSE(ArrayExt::SubArray(data, 3, 3).has_value());
    EXPECT_FALSE(ArrayExt::SubArray(data, 6, 0).has_value());

    std::vector<int> shuffled = ArrayExt::Shuffle(data);
    // Sorting takes the random order out of the comparison, so this checks that no element is lost
    // or doubled, not that the order changed.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, data);
}

TEST(CanvasGroupTween, DoAlphaFadesFromTheCurrentAlpha) {
    Engine::Runtime runtime;
    auto* group = Engine::GameObject::Create("Group")->AddComponent<Engine::UI::CanvasGroup>();
    group->SetAlpha(0.8f);
    // The arguments are the target alpha and the duration in seconds. The runtime's frames drive
    // the fade: one frame must already lower the alpha, and 31 frames, about 0.52 s, take it past
    // its end, where it must rest on 0.2.
    CanvasGroupTween::DoAlpha(*group, 0.2f, 0.5f);
    runtime.Frame();
    EXPECT_LT(group->Alpha(), 0.8f);
    runtime.RunFrames(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.2f);
}

}  // namespace
