#pragma once
// Keeps the running routines and resumes them at the runtime's routine and end-of-frame
// steps. Resumption walks the routines present when the step began, in start order;
// routines started during a step first resume in a later step.

#include "platform/engine/scene/Routine.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine's first part at once; an empty handle when it ended there.
    RoutineHandle Start(Component& owner, Routine routine, long long frame);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);

    // The routine step: next-frame, timed and wait-until routines.
    void ResumeWaiting(long long frame, double time, double realtime);
    // The end-of-frame step.
    void ResumeEndOfFrame(long long frame);

    std::size_t Count() const;
    // A routine runs, or a routine's frame is being freed: the list holds still meanwhile.
    bool Busy() const { return m_depth > 0; }

private:
    struct Entry {
        std::uint64_t id;
        Routine::CoroutineHandle handle;
        Component* owner;
        long long suspendedFrame;
        bool running;
        bool stopped;
    };

    // Resumes entry i; returns false when the routine is over.
    void Resume(std::size_t i, long long frame);
    bool Ready(const Entry& e, long long frame, double time, double realtime) const;
    void Compact();

    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    int m_depth = 0;  // resumption nesting; entries are compacted only at depth 0
};

}  // namespace Engine
