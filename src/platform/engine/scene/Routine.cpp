/*
 * Turns each co_await into a record in the promise of what the routine waits for, then suspends
 * and returns control to the resumer. Nothing here resumes a routine; the scheduler does, going by
 * that record. The rest passes on ownership of the coroutine frame, which has one owner at a time.
 */
#include "platform/engine/scene/Routine.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Time.h"

#include <exception>

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    // The routine ends here; the rest of the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError("A routine ended with an exception: {}", e.what());
    } catch (...) {
        Debug::LogError("A routine ended with an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    // Counted from the moment of suspension: 0.25 s awaited at 12.5 gives 12.75. Both timed waits
    // share resumeAt, so the wait kind tells which clock it belongs to.
    resumeAt = Time::TimeSinceStart() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::SecondsRealtime;
    resumeAt = Time::RealtimeSinceStartup() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame must be suspended when destroyed.
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

Routine::CoroutineHandle Routine::Release() {
    // The caller must now destroy the frame, since final_suspend keeps even a finished one alive.
    CoroutineHandle h = m_handle;
    m_handle = {};
    return h;
}

}  // namespace Engine
