// Text changes reach the trace; canvas groups combine down the hierarchy.
#include "UiTestSupport.h"

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

namespace Engine::UI {
namespace {

// Loading through scene JSON means the m_text, m_fontSize and m_alignment names are exercised
// along with the getters, before any text is changed.
TEST(Text, SetTextTracesChangesWithTheObjectPath) {
    Runtime runtime(Testing::PortraitScreen());
    ASSERT_TRUE(Testing::LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Percent", "transform": {"type": "RectTransform"},
                      "components": [{"type": "Text", "fields": {"m_text": "0%", "m_fontSize": 60, "m_alignment": "MiddleCenter"}}]}]})"));
    auto* text = Testing::FindComponent<Text>("Canvas/Percent");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "0%");
    EXPECT_EQ(text->FontSize(), 60);
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);

    // Recording starts after the scene is loaded, so whatever loading traces is not counted. Three
    // SetText calls then give two events.
    Testing::TraceRecorder trace("ui_text");
    text->SetText("42%");
    text->SetText("42%");  // unchanged: not traced again
    text->SetText("43%");
    // Stops the test on a wrong count, because the lines below index events 0 and 1.
    ASSERT_EQ(trace.Events().size(), 2u);
    EXPECT_EQ(trace.Events()[0]["object"], "Canvas/Percent");
    EXPECT_EQ(trace.Events()[0]["text"], "42%");
    EXPECT_EQ(trace.Events()[1]["text"], "43%");
}

// Inner has no group of its own, so what it reports comes from Middle and Outer above it.
TEST(CanvasGroup, GroupsCombineUpToOneThatIgnoresItsParents) {
    Runtime runtime;
    GameObject* outer = GameObject::Create("Outer");
    GameObject* middle = GameObject::Create("Middle", &outer->GetTransform());
    GameObject* inner = GameObject::Create("Inner", &middle->GetTransform());
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    auto* middleGroup = middle->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    outerGroup->SetBlocksRaycasts(false);
    middleGroup->SetAlpha(0.5f);
    middleGroup->SetInteractable(false);

    // Alphas multiply on the way up: 0.5 from Middle times 0.5 from Outer is 0.25. One false flag
    // on either group is enough for false.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.25f);
    EXPECT_FALSE(CanvasGroup::InteractableAt(*inner));
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*inner));
    // Groups act downwards: Middle's false does not reach its parent.
    EXPECT_TRUE(CanvasGroup::InteractableAt(*outer));

    // The walk now ends at Middle, so its own 0.5 is the result and Outer's raycast setting no
    // longer reaches Inner.
    middleGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*inner));

    // Alpha is 0.5 again, but now it is Outer's. The two flags tell the cases apart: Middle's
    // non-interactable is gone and Outer's false for raycasts is back.
    middleGroup->SetEnabled(false);  // a disabled group counts for nothing, its stop included
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*inner), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*inner));
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*inner));
}

}  // namespace
}  // namespace Engine::UI
