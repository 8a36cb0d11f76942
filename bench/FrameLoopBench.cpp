// Cost of the frame loop per updated component: N objects, each with one component whose
// Update does a trivial amount of work. "per_component" is the frame time divided by N.
#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Ticker : public Engine::Component {
public:
    void Update() override { ++m_ticks; }
    long long m_ticks = 0;
};

void BM_FrameWithUpdaters(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) Engine::GameObject::Create("Ticker" + std::to_string(i))->AddComponent<Ticker>();
    runtime.Frame();  // the start step, once
    if (runtime.UpdaterCount() != static_cast<std::size_t>(count)) return state.SkipWithError("updaters not listed");
    for (auto _ : state) runtime.Frame();
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdaters)->Arg(100)->Arg(1000)->Arg(10000);

// The same objects with no per-frame callbacks: what the frame costs when nothing updates.
void BM_FrameWithoutUpdaters(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) Engine::GameObject::Create("Idle" + std::to_string(i));
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
}
BENCHMARK(BM_FrameWithoutUpdaters)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
