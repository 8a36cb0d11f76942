#pragma once
// An animated part inside a panel that shows and hides on its own, through one animator and
// the panel protocol (UIPanelAnimator.h). Main thread only.

#include "platform/engine/scene/Component.h"
#include "ui/UIPanelAnimator.h"

class UIAnimatedWidget : public Engine::Component {
public:
    virtual void ShowWidget(bool showInstance) { m_uiPanelAnimator.PlayShow(showInstance); }
    virtual void HideWidget(bool showInstance) { m_uiPanelAnimator.PlayHide(showInstance); }

    // Set in the template.
    UIPanelAnimator m_uiPanelAnimator;
};
