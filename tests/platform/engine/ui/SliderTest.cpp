// A slider clamps (and rounds) its value, moves its fill and handle, and says when it changed.
#include "UiTestSupport.h"

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::UI {
namespace {

using Testing::LoadUi;
using Testing::Near;

// A 400 x 40 slider at the screen centre; the fill and handle stretch in it until set.
// `fillImage` is "Simple" or "Filled".
::testing::AssertionResult LoadSlider(const std::string& sliderFields, const std::string& fillImage = "Simple") {
    return LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Slider", "transform": {"type": "RectTransform", "fields": {"m_sizeDelta": [400, 40]}},
            "components": [{"type": "Slider", "fields": {"m_fillRect": {"ref": 2}, "m_handleRect": {"ref": 3}, )" +
                  sliderFields + R"(}}],
            "children": [
                {"name": "Fill", "transform": {"id": 2, "type": "RectTransform", "fields": {
                     "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}},
                 "components": [{"type": "Image", "fields": {"m_type": ")" + fillImage + R"("}}]},
                {"name": "Handle", "transform": {"id": 3, "type": "RectTransform", "fields": {"m_sizeDelta": [20, 0]}}}
            ]}]})");
}

TEST(Slider, SettingTheValueClampsItAndMovesTheFillAndHandle) {
    struct Case {
        const char* name;
        std::string fields;  // besides the rects
        float set;
        float value;
        float t;  // where the fill ends and the handle sits, 0..1 along the slider
    };
    const Case cases[] = {
        {"inside the range", R"("m_value": 0)", 0.25f, 0.25f, 0.25f},
        {"above the range", R"("m_value": 0)", 2.0f, 1.0f, 1.0f},
        {"below the range", R"("m_value": 0.5)", -1.0f, 0.0f, 0.0f},
        {"whole numbers round", R"("m_maxValue": 10, "m_wholeNumbers": true)", 3.6f, 4.0f, 0.4f},
        {"an offset range", R"("m_minValue": 10, "m_maxValue": 20)", 15.0f, 15.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Runtime runtime(Testing::PortraitScreen());
        ASSERT_TRUE(LoadSlider(c.fields)) << c.name;
        auto* slider = Testing::FindComponent<Slider>("Canvas/Slider");
        ASSERT_NE(slider, nullptr);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.name;
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.t) << c.name;
        const RectTransform& fill = *slider->FillRect();
        EXPECT_TRUE(Near(fill.AnchorMin(), {0, 0})) << c.name;
        EXPECT_TRUE(Near(fill.AnchorMax(), {c.t, 1})) << c.name;
        // On screen: the slider spans x 340..740; the fill grows from its left edge.
        EXPECT_TRUE(Near(fill.WorldRect(), Rect(340, 940, 400 * c.t, 40))) << c.name;
        const Vector3 handle = slider->HandleRect()->Position();
        EXPECT_NEAR(handle.x, 340 + 400 * c.t, 1e-3f) << c.name;
    }
}

TEST(Slider, DirectionAndFilledImagesChangeHowTheFillShows) {
    {
        Runtime runtime(Testing::PortraitScreen());
        ASSERT_TRUE(LoadSlider(R"("m_direction": "RightToLeft", "m_value": 0.25)"));
        auto* slider = Testing::FindComponent<Slider>("Canvas/Slider");
        EXPECT_TRUE(Near(slider->FillRect()->AnchorMin(), {0.75f, 0}));
        EXPECT_TRUE(Near(slider->FillRect()->AnchorMax(), {1, 1}));
        EXPECT_TRUE(Near(slider->HandleRect()->AnchorMin(), {0.75f, 0}));
    }
    {
        Runtime runtime(Testing::PortraitScreen());
        ASSERT_TRUE(LoadSlider(R"("m_value": 0.25)", "Filled"));
        auto* slider = Testing::FindComponent<Slider>("Canvas/Slider");
        const auto* image = slider->FillRect()->GetGameObject().GetComponent<Image>();
        EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
        EXPECT_TRUE(Near(slider->FillRect()->AnchorMax(), {1, 1}));  // the image cuts itself instead
    }
}

TEST(Slider, ValueChangedFiresOnlyForChanges) {
    Runtime runtime(Testing::PortraitScreen());
    // An authored value out of range is brought in silently.
    ASSERT_TRUE(LoadSlider(R"("m_value": 5)"));
    auto* slider = Testing::FindComponent<Slider>("Canvas/Slider");
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    std::vector<float> heard;
    Rx::Subscription subscription = slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });

    slider->SetValue(0.5f);
    slider->SetValue(0.5f);             // same value
    slider->SetValue(3.0f);             // clamps to 1
    slider->SetValue(7.0f);             // clamps to 1 again: no change
    slider->SetValueWithoutNotify(0.2f);
    slider->SetMaxValue(0.1f);          // the value 0.2 no longer fits
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.1f}));

    subscription.Dispose();
    slider->SetValue(0.0f);
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace Engine::UI
