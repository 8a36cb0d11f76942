/*
 * A show starts a routine that redraws the text and image once a frame and calls back at the end.
 * m_timerCoroutine is the only hold on it, and both show and hide go through StopTimer, so at most
 * one countdown runs per widget.
 */
#include "meta/game_core/panels/TimerWidget.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>
#include <string>

namespace Zarvo::Meta::GameCore {

bool RegisterTimerWidget() {
    using C = TimerWidget;
    return Reflect::Register<TimerWidgetData>("TimerWidget.TimerWidgetData").Field("Seconds", &TimerWidgetData::Seconds) &&
           Reflect::Register<C>("TimerWidget")
               .Base<UIAnimatedWidget>()
               .Field("m_timeText", &C::m_timeText)
               .Field("m_progressImage", &C::m_progressImage);
}

namespace {
const bool registered = RegisterTimerWidget();
}

void TimerWidget::ShowWidget(std::shared_ptr<TimerWidgetData> data, bool showInstance) {
    UiAnimatedWidget::ShowWidget(std::move(data), showInstance);
    // Without this, a second show would leave two routines drawing over each other and both
    // calling back.
    StopTimer();
    if (Data()) m_timerCoroutine = StartRoutine(TimerCoroutine(Data()));
}

void TimerWidget::HideWidget(bool hideInstance) {
    UiAnimatedWidget::HideWidget(hideInstance);
    StopTimer();
}

// Also runs before the first countdown, when the handle is still empty.
void TimerWidget::StopTimer() {
    StopRoutine(m_timerCoroutine);
    m_timerCoroutine = Engine::RoutineHandle();
}

// The shared pointer is taken by value, so the routine keeps its data and callback alive even if
// the widget is given other data.
Engine::Routine TimerWidget::TimerCoroutine(std::shared_ptr<TimerWidgetData> data) {
    const double seconds = data->Seconds;
    double left = seconds;
    // Zero or negative seconds skip the loop and go straight to the final draw and the callback.
    while (left > Engine::Time::kSlack) {
        ShowTime(left, seconds);
        co_await Engine::NextFrame{};
        left -= Engine::Time::DeltaTime();
    }
    // Draws an exact zero, since left may have ended slightly above or well below it.
    ShowTime(0.0, seconds);
    if (data->EventTimerFinished) data->EventTimerFinished(*this);
}

void TimerWidget::ShowTime(double left, double seconds) {
    if (Engine::UI::Text* text = m_timeText.Get()) {
        // Taking off kSlack before rounding up keeps a tiny excess over 3 from showing as 4; 2.4
        // shows as 3.
        text->SetText(std::to_string(static_cast<long long>(std::ceil(left - Engine::Time::kSlack))));
    }
    // The test also avoids dividing by zero when seconds is 0. With 2.5 of 5 seconds left the fill
    // is 0.5.
    if (Engine::UI::Image* image = m_progressImage.Get()) image->SetFillAmount(left > 0.0 ? static_cast<float>(left / seconds) : 0.0f);
}

}  // namespace Zarvo::Meta::GameCore
