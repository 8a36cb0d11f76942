/*
 * Keeps the started routines in a list and resumes each when its wait is over. Start runs a
 * routine up to its first wait, ResumeWaiting and ResumeEndOfFrame carry it on, and Stop and
 * StopAll end it early. Routine code may call back into the scheduler, so m_depth counts the calls
 * in progress and Compact waits for them, which keeps indices valid.
 */
#include "platform/engine/scene/RoutineScheduler.h"

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Time.h"

#include <algorithm>

namespace Engine {
namespace {
// Frees a routine's frame. Its locals' destructors may stop or start routines, so the
// entry lets go of the handle first, and callers raise m_depth so the list holds still.
void FreeFrame(Routine::CoroutineHandle& slot) {
    Routine::CoroutineHandle h = slot;
    slot = {};
    h.destroy();
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    ++m_depth;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].handle) FreeFrame(m_entries[i].handle);
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, long long frame) {
    Routine::CoroutineHandle handle = routine.Release();
    if (!handle) return {};
    std::uint64_t id = m_nextId++;
    m_entries.push_back({id, handle, &owner, frame, false, false});
    // Runs the first stretch at once. A routine that finishes within it yields an empty handle.
    Resume(m_entries.size() - 1, frame);
    // Resume may have compacted the list; find the entry again by id.
    for (const auto& e : m_entries) {
        if (e.id == id) return e.handle ? RoutineHandle(id) : RoutineHandle();
    }
    return {};
}

void RoutineScheduler::Resume(std::size_t i, long long frame) {
    Routine::CoroutineHandle h = m_entries[i].handle;
    std::uint64_t id = m_entries[i].id;
    // While this is set, Stop can only mark the entry: a coroutine's frame must not be destroyed
    // while it is executing.
    m_entries[i].running = true;
    // Drops the wait just served; the next co_await writes a new one.
    m_entries[i].handle.promise().wait = WaitKind::None;
    ++m_depth;
    h.resume();
    --m_depth;
    // The vector may have grown during the resume; look the entry up again.
    Entry* e = &m_entries[i];
    if (e->id != id) {
        e = nullptr;
        for (auto& other : m_entries) {
            if (other.id == id) e = &other;
        }
        if (e == nullptr) return;
    }
    e->running = false;
    e->suspendedFrame = frame;
    // Covers both a normal end and a routine stopped during its own run, whose frame Stop left for
    // this point.
    if (h.done() || e->stopped) {
        e->stopped = true;
        ++m_depth;
        FreeFrame(e->handle);
        --m_depth;
    }
    if (m_depth == 0) Compact();
}

bool RoutineScheduler::Ready(const Entry& e, long long frame, double time, double realtime) const {
    // A routine suspended in frame 10 can resume in frame 11 at the earliest, even with a wait of
    // zero seconds.
    if (e.stopped || e.running || !e.handle || frame <= e.suspendedFrame) return false;
    if (e.owner->IsDestroying()) return false;
    const auto& p = e.handle.promise();
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return time + Time::kSlack >= p.resumeAt;
        case WaitKind::SecondsRealtime: return realtime + Time::kSlack >= p.resumeAt;
        // The predicate runs here, at most once per walk; an empty one counts as true.
        case WaitKind::Until: return !p.predicate || p.predicate();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeWaiting(long long frame, double time, double realtime) {
    // Routines started during the walk land past count; Start has already run their first stretch.
    std::size_t count = m_entries.size();
    ++m_depth;  // keep indices stable while walking
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        if (Ready(m_entries[i], frame, time, realtime)) Resume(i, frame);
    }
    --m_depth;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame(long long frame) {
    std::size_t count = m_entries.size();
    ++m_depth;
    // Each entry is visited once, so a routine that awaits EndOfFrame again inside this step is
    // not resumed twice by it.
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.stopped || e.running || !e.handle || e.owner->IsDestroying()) continue;
        if (e.handle.promise().wait == WaitKind::EndOfFrame) {
            // Resumed in the frame it suspended in, so "later frame" does not apply.
            e.suspendedFrame = frame - 1;
            Resume(i, frame);
        }
    }
    --m_depth;
    Compact();
}

// An unknown or ended id matches nothing. A running routine is only marked, and Resume frees it
// once it suspends or ends.
void RoutineScheduler::Stop(std::uint64_t id) {
    ++m_depth;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.id != id || e.stopped) continue;
        e.stopped = true;
        if (!e.running) FreeFrame(e.handle);
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    ++m_depth;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.owner != &owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running) FreeFrame(e.handle);
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

// Moves entries, so callers run it with no walk of their own in progress. Running entries stay,
// because Resume still has to find them by id.
void RoutineScheduler::Compact() {
    std::erase_if(m_entries, [](const Entry& e) { return e.stopped && !e.running; });
}

// Stopped entries can linger until the next Compact and are not counted.
std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [](const Entry& e) { return !e.stopped; }));
}

}  // namespace Engine
