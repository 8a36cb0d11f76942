#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the runtime on later frames.
//
//   Engine::Routine Blink() {
//       co_await Engine::WaitForSeconds{0.2f};   // scaled time
//       co_await Engine::NextFrame{};
//   }
//   StartRoutine(Blink());
//
// When each wait resumes (see Runtime::Frame for the steps):
//   NextFrame               the routine step of the next frame.
//   WaitForSeconds{s}       the routine step of the first later frame whose scaled time has
//                           reached the suspension time + s (to within 10 us, so a duration
//                           of whole frames does not slip a frame on rounding).
//   WaitForSecondsRealtime  the same on unscaled real time.
//   WaitUntil{pred}         the routine step of the first later frame in which pred() is true.
//   EndOfFrame              the end-of-frame step of the same frame.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace Engine {

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct EndOfFrame {};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;
        std::function<bool()> predicate;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(EndOfFrame);
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    CoroutineHandle Release();

private:
    explicit Routine(CoroutineHandle handle) : m_handle(handle) {}
    CoroutineHandle m_handle;
};

// Names one started routine; empty (0) when it could not start. Stopping an ended routine does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t Id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }

private:
    std::uint64_t m_id = 0;
};

}  // namespace Engine
