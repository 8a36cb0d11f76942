// The restart panel in a composed run with the shipped content: the UI manager loads it, and
// with a delay it gives the restart up by changing itself into the lose panel.
#include "meta/game_core/panels/RestartPanel.h"

#include "meta/game_core/StateManagerProxy.h"
#include "meta/game_core/panels/LosePanel.h"
#include "meta/game_core/panels/RestartPanelData.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "shell/ComposedRun.h"
#include "ui/ShippedUi.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Zarvo::Meta::GameCore::LosePanel;
using Zarvo::Meta::GameCore::RestartPanel;
using Zarvo::Meta::GameCore::RestartPanelData;

const std::string kRestart(Meta::UI::UIPanels::RestartPanel), kLose(Meta::UI::UIPanels::LosePanel);

// The game core's hub, where the game-core module would bind it.
class HubInstaller : public DI::Installer {
public:
    void InstallBindings(DI::Container& container) override {
        container.BindInterfacesAndSelfTo<StateManagerProxy, IStateComplete, ILevelResult, ILevelExit, IGameState>()
            .AsSingle();
    }
};

class RestartPanelTest : public testing::Test {
protected:
    RestartPanelTest() {
        UiTesting::ShippedUi shipped = UiTesting::CopyShippedUi(
            m_assets, {"Panel/RestartPanel", "Panel/LosePanel", "Sprite/round_panel", "Texture/round_panel"});
        m_assets.WriteCatalog(shipped.entries);
        m_assets.Write("resources/LoaderConfigs.json", R"({"schema": 1, "kind": "asset", "type": "LoaderConfigs",
            "fields": {"m_prefabInstallers": [{"guid": ")" + shipped.installer + R"("}]}})");
        m_run.Start(m_assets.Root(), {}, std::make_shared<HubInstaller>());
        m_manager = m_run.root->Container().Resolve<UIManager>().get();
        m_previousListener = Engine::Trace::SetListener([this](const Engine::Trace::Json& e) {
            if (e["type"] == "ui_panel_operation" && e["phase"] == "queued") {
                m_operations.push_back(std::string(e["operation"]) + " at " + std::to_string(m_frame));
            }
        });
    }
    ~RestartPanelTest() override {
        Engine::Trace::SetListener(std::move(m_previousListener));
        m_run.Reset();
    }

    // Frames until the restart panel is loaded; then its ticks count.
    void OpenRestartPanel(float delay) {
        auto data = std::make_shared<RestartPanelData>();
        data->Delay = delay;
        m_manager->ShowPanel(kRestart, data, nullptr, {}, false);
        for (int i = 0; i < 2000 && m_manager->TryGetPanel(kRestart) == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_run.runtime->Frame();
        }
        ASSERT_NE(m_manager->TryGetPanel<RestartPanel>(kRestart), nullptr);
        m_operations.clear();
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++m_frame;
            m_run.runtime->Frame();
        }
    }

    AssetsTest::TempAssets m_assets;
    ComposedRun m_run;
    UIManager* m_manager = nullptr;
    Engine::Trace::Listener m_previousListener;
    std::vector<std::string> m_operations;
    int m_frame = 0;
};

// 2 s are 120 ticks at 60 frames a second; the change hides the restart panel, unloads it and
// shows the lose panel.
TEST_F(RestartPanelTest, WithADelayOfTwoSecondsItTurnsIntoTheLosePanelWhenItsButtonIsNotPressed) {
    ASSERT_NO_FATAL_FAILURE(OpenRestartPanel(2.0f));
    RunFrames(119);
    EXPECT_TRUE(m_operations.empty());
    RunFrames(1);
    EXPECT_THAT(m_operations, testing::ElementsAre("change at 120"));

    for (int i = 0; i < 2000 && !m_manager->IsShow(kLose); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunFrames(1);
    }
    EXPECT_TRUE(m_manager->IsShow(kLose));
    EXPECT_NE(m_manager->TryGetPanel<LosePanel>(kLose), nullptr);
    EXPECT_EQ(m_manager->TryGetPanel(kRestart), nullptr) << "unloaded";
    EXPECT_THAT(m_operations, testing::ElementsAre("change at 120")) << "it asks once";
}

// As the level-fail state opens it: no delay, so only its button ends the wait.
TEST_F(RestartPanelTest, WithoutADelayItWaitsForItsButton) {
    ASSERT_NO_FATAL_FAILURE(OpenRestartPanel(0.0f));
    std::vector<std::string> restarts;
    auto proxy = m_run.root->Container().Resolve<StateManagerProxy>();
    auto subscription = proxy->OnLevelRestartEvent().Add([&] { restarts.push_back("restart"); });
    RunFrames(600);
    EXPECT_TRUE(m_operations.empty());
    m_manager->TryGetPanel<RestartPanel>(kRestart)->OnRestart();
    EXPECT_THAT(restarts, testing::ElementsAre("restart"));
}

}  // namespace
