// The lose panel as shipped: its countdown returns to the menu unless a button comes first.
#include "meta/game_core/panels/LosePanel.h"

#include "meta/game_core/GameCorePanelRun.h"
#include "meta/game_core/panels/LosePanelData.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "ui/UIPanels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Zarvo::Meta::GameCore::LosePanel;
using Zarvo::Meta::GameCore::LosePanelData;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kTime = "Window/Card/Timer/Time";

class LosePanelTest : public GameCoreTesting::GameCorePanelRun {
protected:
    // From the shipped template, or from `file`.
    LosePanel* Open(const std::filesystem::path& file = {}) {
        LosePanel* panel = file.empty() ? Create<LosePanel>(Meta::UI::UIPanels::LosePanel)
                                        : CreateFrom<LosePanel>(file, Meta::UI::UIPanels::LosePanel);
        if (panel != nullptr) panel->Initialize(std::make_shared<LosePanelData>());
        return panel;
    }
    // A copy of the shipped template without its count of seconds.
    std::filesystem::path WithoutSecondsCount() {
        std::ifstream in(TemplateFile(Meta::UI::UIPanels::LosePanel));
        nlohmann::json prefab = nlohmann::json::parse(in);
        for (nlohmann::json& component : prefab["root"]["components"]) {
            if (component["type"] == "LosePanel") {
                EXPECT_EQ(component["fields"].erase("m_secondsCount"), 1u);
            }
        }
        const std::filesystem::path file = m_data.Path() / "LosePanel.json";
        std::ofstream(file) << prefab.dump();
        return file;
    }
};

// 5 s at 60 frames a second, as shipped and when the template sets no count: the show's
// frame shows 5, each whole second one less, and the 300th frame after it returns to the
// menu, once.
TEST_F(LosePanelTest, CountsDownFromFiveAndThenReturnsToTheMenu) {
    for (const bool shipped : {true, false}) {
        SCOPED_TRACE(shipped ? "shipped" : "without a count");
        m_requests.clear();
        LosePanel* panel = Open(shipped ? std::filesystem::path() : WithoutSecondsCount());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(ActiveAt(*panel, "Window/Card/ReviveDefaultButton"));
        EXPECT_FALSE(ActiveAt(*panel, "Window/Card/ReviveSmallButton")) << "one revive button";

        std::vector<std::string> shown = {TextAt(*panel, kTime)};
        int finishedAt = -1;
        for (int frame = 1; frame <= 400; ++frame) {
            m_runtime.Frame();
            if (TextAt(*panel, kTime) != shown.back()) shown.push_back(TextAt(*panel, kTime));
            if (frame == 150) {
                EXPECT_NEAR(At<Engine::UI::Image>(*panel, "Window/Card/Timer/Bar/Progress")->FillAmount(), 0.5f, 1e-4f);
            }
            if (finishedAt < 0 && !m_requests.empty()) finishedAt = frame;
        }
        EXPECT_THAT(shown, ElementsAre("5", "4", "3", "2", "1", "0"));
        EXPECT_EQ(finishedAt, 300);
        EXPECT_THAT(m_requests, ElementsAre("ReturnToMenu"));
        EXPECT_EQ(At<Engine::UI::Image>(*panel, "Window/Card/Timer/Bar/Progress")->FillAmount(), 0.0f);
        Engine::Destroy(&panel->GetGameObject());
    }
}

// The level-fail state hides the panel when it is left; the countdown goes with the hide.
TEST_F(LosePanelTest, ItsRestartButtonEndsTheLevelAndTheHiddenPanelReturnsNobodyToTheMenu) {
    LosePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(*panel));
    m_runtime.RunFrames(100);
    EXPECT_THAT(m_requests, IsEmpty());
    ASSERT_NO_FATAL_FAILURE(Press(*panel, "Window/Card/ReviveDefaultButton"));
    EXPECT_THAT(m_requests, ElementsAre("StateComplete"));

    panel->HidePanel(false);
    m_runtime.RunFrames(400);
    EXPECT_THAT(m_requests, ElementsAre("StateComplete"));
}

TEST_F(LosePanelTest, NoThanksReturnsToTheMenu) {
    LosePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(*panel));
    ASSERT_NO_FATAL_FAILURE(Press(*panel, "Window/Card/NoThanksButton"));
    EXPECT_THAT(m_requests, ElementsAre("ReturnToMenu"));
}

}  // namespace
