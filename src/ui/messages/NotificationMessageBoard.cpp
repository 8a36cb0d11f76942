/*
 * Counts a lifetime in a frame routine started by Initialize and asks for the board to be hidden
 * at its end. An update only zeroes the shared time, which the running loop sees on its next pass.
 * DeInitialize stops the routine before the base clears the data that the loop reads.
 */
#include "ui/messages/NotificationMessageBoard.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::UI {

bool RegisterNotificationMessageBoard() {
    using C = NotificationMessageBoard;
    return Reflect::Register<C>("NotificationMessageBoard").Base<UIPanel>().Field("m_message", &C::m_message);
}

namespace {

const bool registered = RegisterNotificationMessageBoard();

}  // namespace

void NotificationMessageBoard::Initialize(std::shared_ptr<UIPanelData> data) {
    UIMessageBoard::Initialize(std::move(data));
    SetText(m_message.Get(), DataOrDefaults().Message());
    const Engine::RoutineHandle started = StartRoutine(LifeTimeCoroutine());
    // A lifetime that ended inside the call is not remembered.
    if (m_lifeTimeRunning) m_lifeTimeCoroutine = started;
}

void NotificationMessageBoard::UpdatePanel(std::shared_ptr<UIPanelData> data) {
    UIMessageBoard::UpdatePanel(std::move(data));
    SetText(m_message.Get(), DataOrDefaults().Message());
    m_currentTime = 0.0;
}

void NotificationMessageBoard::DeInitialize() {
    StopRoutine(m_lifeTimeCoroutine);
    m_lifeTimeCoroutine = Engine::RoutineHandle();
    m_lifeTimeRunning = false;
    UIMessageBoard::DeInitialize();
}

Engine::Routine NotificationMessageBoard::LifeTimeCoroutine() {
    StopRoutine(m_lifeTimeCoroutine);
    m_lifeTimeCoroutine = Engine::RoutineHandle();
    m_lifeTimeRunning = true;
    m_currentTime = 0.0;
    // The lifetime is read anew on each pass, so an update can change it too. With a lifetime of 1
    // and frames of 0.25, the sum reaches 1 after four frames.
    while (m_currentTime + Engine::Time::kSlack < DataOrDefaults().LifeTime()) {
        m_currentTime += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    // Cleared before the hide request, so a DeInitialize it leads to finds no handle to this still
    // running routine.
    m_lifeTimeCoroutine = Engine::RoutineHandle();
    m_lifeTimeRunning = false;
    InvokeHidePanel();
}

}  // namespace Zarvo::Meta::Core::UI
