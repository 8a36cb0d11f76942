#pragma once
// An animated widget shown with data of class T (a UIPanelData).

#include "ui/UIAnimatedWidget.h"

#include <memory>
#include <utility>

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
