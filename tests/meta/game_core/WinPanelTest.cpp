// The won level's card: the jar model stands in its box, fitted to it, once the card pops in.
#include "meta/game_core/panels/WinPanel.h"

#include "core/utils/SceneObjectTools.h"
#include "meta/game_core/GameCorePanelRun.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "ui/UI3DObject.h"
#include "ui/UIPanels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Zarvo::Core::Utils::SceneObjectTools;
using Zarvo::Meta::GameCore::WinPanel;

class WinPanelTest : public GameCoreTesting::GameCorePanelRun {};

// The card pops from nothing, so a fit at the show would measure a box of no size.
TEST_F(WinPanelTest, TheModelStandsFittedInItsBoxOnceTheCardPopsIn) {
    WinPanel* panel = Create<WinPanel>(Meta::UI::UIPanels::WinPanel);
    ASSERT_NE(panel, nullptr);
    panel->Initialize(nullptr);
    m_runtime.Frame();  // the card rests hidden, scaled to nothing
    panel->ShowPanel(false);
    for (int i = 0; i < 60 && panel->State() != UIPanel::PanelState::Show; ++i) {
        m_runtime.Frame();
        panel->Tick();  // as the UI manager does
    }
    ASSERT_EQ(panel->State(), UIPanel::PanelState::Show);
    auto* holder = At<UI3DObject>(*panel, "Window/Card/Model");
    ASSERT_NE(holder, nullptr);
    const Engine::Transform* model = holder->GetTargetTransform();
    ASSERT_NE(model, nullptr);

    const Engine::Bounds bounds = SceneObjectTools::GetSceneObjectBounds(model->GetGameObject());
    const Engine::Bounds box = holder->BorderBounds();
    const Engine::Vector3 size = bounds.Size();
    EXPECT_NEAR(std::max({size.x / box.Size().x, size.y / box.Size().y, size.z / box.Size().z}), 1.0f, 1e-3f);
    EXPECT_NEAR(bounds.center.x, holder->GetTransform().Position().x, 0.5f);
    EXPECT_NEAR(bounds.center.y, holder->GetTransform().Position().y, 0.5f);
}

}  // namespace
