#pragma once
// An animated part inside a panel that shows and hides on its own, through one animator and
// the panel protocol (UIPanelAnimator.h). Main thread only.

#include "platform/engine/scene/Component.h"
#include "ui/UIPanelAnimator.h"

#include <memory>
#include <utility>

class UIAnimatedWidget : public Engine::Component {
public:
    virtual void ShowWidget(bool showInstance) { m_uiPanelAnimator.PlayShow(showInstance); }
    virtual void HideWidget(bool showInstance) { m_uiPanelAnimator.PlayHide(showInstance); }

    // Set in the template.
    UIPanelAnimator m_uiPanelAnimator;
};

// An animated widget shown with data of class T (a UIPanelData).
template <class T>
class UiAnimatedWidget : public UIAnimatedWidget {
public:
    using UIAnimatedWidget::ShowWidget;

    const std::shared_ptr<T>& Data() const { return m_data; }

    // Plays the show, then keeps the data.
    virtual void ShowWidget(std::shared_ptr<T> data, bool showInstance) {
        UIAnimatedWidget::ShowWidget(showInstance);
        m_data = std::move(data);
    }

private:
    std::shared_ptr<T> m_data;
};
