// Cost of resuming routines: N routines, each waiting for the next frame in a loop.
// "per_resume" is the frame time divided by N.
#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

class RoutineOwner : public Engine::Component {};

Engine::Routine EveryFrame(long long* resumes) {
    for (;;) {
        co_await Engine::NextFrame{};
        ++*resumes;
    }
}

// Each frame resumes every routine once, and the untimed frame before the loop counts too, so 1000
// routines over 500 iterations must give 1000 * 501 = 501000 resumes. The counter is declared
// before the runtime so that it outlives the routines holding its address.
void BM_NextFrameResume(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    long long resumes = 0;
    Engine::Runtime runtime;
    auto* owner = Engine::GameObject::Create("Owner")->AddComponent<RoutineOwner>();
    const auto count = state.range(0);
    for (long long i = 0; i < count; ++i) owner->StartRoutine(EveryFrame(&resumes));
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    if (resumes != count * (static_cast<long long>(state.iterations()) + 1)) state.SkipWithError("a routine missed a frame");
    // The rate multiplies the count by the iterations and divides by the time; inverting it gives
    // seconds per resume.
    state.counters["per_resume"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextFrameResume)->Arg(1000)->Arg(10000);

}  // namespace
