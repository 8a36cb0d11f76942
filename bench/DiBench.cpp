// Cost of the container's hot paths: resolving a cached binding, and firing a signal.
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
struct Service : IService {
    int Value() const override { return 1; }
};
struct Tick {
    int frame = 0;
};

// A cached binding among a few others, as a project container holds them.
void BM_ResolveCached(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    DI::Container container;
    container.Bind<IService>().To<Service>().AsCached();
    container.Bind<IService>().WithId("other").To<Service>().AsCached();
    container.Bind<Tick>().AsSingle();
    for (auto _ : state) {
        auto service = container.Resolve<IService>();
        benchmark::DoNotOptimize(service.get());
    }
}
BENCHMARK(BM_ResolveCached);

// The same, resolved through a child container that does not bind it.
void BM_ResolveCachedFromChild(benchmark::State& state) {
    DI::Container container;
    container.Bind<IService>().To<Service>().AsCached();
    auto child = container.CreateSubContainer();
    child->Bind<Tick>().AsSingle();
    for (auto _ : state) {
        auto service = child->Resolve<IService>();
        benchmark::DoNotOptimize(service.get());
    }
}
BENCHMARK(BM_ResolveCachedFromChild);

void BM_FireToSubscribers(benchmark::State& state) {
    DI::SignalBus bus;
    bus.DeclareSignal<Tick>();
    int heard = 0;
    std::vector<DI::SignalSubscription> subs;
    for (int i = 0; i < state.range(0); ++i) {
        subs.push_back(bus.Subscribe<Tick>([&heard](const Tick& t) { heard += t.frame; }));
    }
    Tick tick{1};
    for (auto _ : state) {
        bus.Fire(tick);
        benchmark::DoNotOptimize(heard);
    }
}
BENCHMARK(BM_FireToSubscribers)->Arg(10);

}  // namespace
