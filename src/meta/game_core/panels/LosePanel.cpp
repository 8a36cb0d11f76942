/*
 * Initialize picks the revive button and starts the countdown; after that a press or the timer's
 * callback leads to one of two hub requests. Revive reports the state as complete, while the menu
 * button and the timeout share OnReturnToMenu.
 */
#include "meta/game_core/panels/LosePanel.h"

#include "meta/game_core/panels/Request.h"
#include "meta/game_core/panels/TimerWidget.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {

bool RegisterLosePanel() {
    using C = LosePanel;
    return Reflect::Register<LosePanelData>("LosePanelData") &&
           Reflect::Register<C>("LosePanel")
               .Base<UIPanel>()
               .Inject("m_levelExit", &C::m_levelExit)
               .Inject("m_stateComplete", &C::m_stateComplete)
               .Field("m_isReviveButtonSmall", &C::m_isReviveButtonSmall)
               .Field("m_reviveSmallButton", &C::m_reviveSmallButton)
               .Field("m_reviveDefaultButton", &C::m_reviveDefaultButton)
               .Field("m_timerWidget", &C::m_timerWidget)
               .Field("m_secondsCount", &C::m_secondsCount)
               .Method("OnRestartLevel", &C::OnRestartLevel)
               .Method("OnReturnToMenu", &C::OnReturnToMenu);
}

namespace {

const bool registered = RegisterLosePanel();

void SetShown(Engine::UI::Button* button, bool shown) {
    if (button != nullptr) button->GetGameObject().SetActive(shown);
}

}  // namespace

void LosePanel::Initialize(std::shared_ptr<UIPanelData> data) {
    UiPanel::Initialize(std::move(data));
    // The flag and its negation drive the two buttons, so they are never both shown when both are
    // set.
    SetShown(m_reviveSmallButton.Get(), m_isReviveButtonSmall);
    SetShown(m_reviveDefaultButton.Get(), !m_isReviveButtonSmall);
    if (TimerWidget* timer = m_timerWidget.Get()) {
        // Each Initialize makes new timer data, and ShowWidget stops an earlier countdown, so a
        // second call starts the full time again.
        auto timerData = std::make_shared<TimerWidget::TimerWidgetData>();
        timerData->Seconds = m_secondsCount;
        // The callback captures this, so the panel has to outlive the countdown; HidePanel is what
        // ends it early.
        timerData->EventTimerFinished = [this](TimerWidget&) { OnReturnToMenu(); };
        timer->ShowWidget(std::move(timerData), false);
    }
}

void LosePanel::HidePanel(bool hideInstance) {
    UiPanel::HidePanel(hideInstance);
    if (TimerWidget* timer = m_timerWidget.Get()) timer->HideWidget(hideInstance);
}

// Unlike the restart and win panels, this goes through OnStateComplete and not OnLevelRestart, so
// subscribers to the restart event hear nothing of a revive.
void LosePanel::OnRestartLevel() { Request(m_stateComplete, &IStateComplete::OnStateComplete); }

void LosePanel::OnReturnToMenu() { Request(m_levelExit, &ILevelExit::OnReturnToMenu); }

}  // namespace Zarvo::Meta::GameCore
