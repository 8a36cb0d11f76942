#pragma once
// A countdown shown in a panel: whole seconds left in its text and the part left as the fill
// of its image (1 down to 0). Each show with data starts the countdown over; a hide stops it.
// The countdown counts scaled game time from the show, once a frame: the show's own frame
// shows the full time, each later frame takes off its frame time; while time is left the text
// is the seconds left rounded up, and once none is, the text is "0", the fill 0, and the
// data's EventTimerFinished is called with the widget. Main thread only.

#include "platform/engine/scene/Routine.h"
#include "platform/object/Object.h"
#include "ui/UIAnimatedWidget.h"
#include "ui/UIPanelData.h"

#include <functional>
#include <memory>

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Zarvo::Meta::GameCore {

class TimerWidget;

class TimerWidgetData : public UIPanelData {
public:
    float Seconds = 0.0f;
    std::function<void(TimerWidget&)> EventTimerFinished;  // may be empty
};

class TimerWidget : public UiAnimatedWidget<TimerWidgetData> {
public:
    using TimerWidgetData = GameCore::TimerWidgetData;
    using UiAnimatedWidget::ShowWidget;

    // The base show, then the countdown of data.Seconds starts over (null data: none runs).
    void ShowWidget(std::shared_ptr<TimerWidgetData> data, bool showInstance) override;
    // The base hide; the countdown stops without calling back.
    void HideWidget(bool hideInstance) override;

private:
    friend bool RegisterTimerWidget();

    void StopTimer();
    Engine::Routine TimerCoroutine(std::shared_ptr<TimerWidgetData> data);
    void ShowTime(double left, double seconds);

    Engine::Handle<Engine::UI::Text> m_timeText;
    Engine::Handle<Engine::UI::Image> m_progressImage;
    Engine::RoutineHandle m_timerCoroutine;
};

}  // namespace Zarvo::Meta::GameCore
