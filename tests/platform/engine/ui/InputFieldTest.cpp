// The text input: what it shows, and when it tells its listeners.
#include "platform/engine/ui/InputField.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::UI {
namespace {

// Links an input field to two text components by reference id, changes its text with and without
// notification, and checks both what is displayed and the order of the events heard.
TEST(InputFieldTest, ShowsItsTextOrThePlaceholderAndTellsChangesAndTheEndOfAnEdit) {
    Runtime runtime;
    ASSERT_TRUE(Testing::LoadUi(R"({"name": "Input", "components": [{"type": "InputField",
        "fields": {"m_textComponent": {"ref": 2}, "m_placeholder": {"ref": 3}}}]},
        {"name": "Text", "id": 2, "components": [{"type": "Text"}]},
        {"name": "Placeholder", "id": 3, "components": [{"type": "Text"}]})"));
    auto* input = Testing::FindComponent<InputField>("Input");
    auto* shown = Testing::FindComponent<Text>("Text");
    auto* placeholder = Testing::FindComponent<Text>("Placeholder");
    ASSERT_NE(input, nullptr);
    // One list for both events, so their relative order is checked too.
    std::vector<std::string> heard;
    auto changed = input->OnValueChanged().AddListener([&](std::string text) { heard.push_back("changed " + text); });
    auto ended = input->OnEndEdit().AddListener([&](std::string text) { heard.push_back("ended " + text); });

    input->SetText("12");
    // Setting the same text again is no change, so "changed 12" is expected once.
    input->SetText("12");
    EXPECT_EQ(shown->GetText(), "12");
    EXPECT_FALSE(placeholder->Enabled());
    // The empty text brings the placeholder back but adds no "changed" entry.
    input->SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder->Enabled());
    // Passes on the current text, here empty, hence "ended " with nothing after it.
    input->EndEdit();
    EXPECT_THAT(heard, testing::ElementsAre("changed 12", "ended "));
}

}  // namespace
}  // namespace Engine::UI
