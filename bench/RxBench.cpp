// Cost of delivering one value to 10 subscribers: a reactive property change and a subject's OnNext.
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSubscribers = 10;

// The property starts at 0 and the first value set is 1, so even the first iteration is a change.
// The subscriptions are held for the whole loop, and are destroyed before the sum their callbacks
// write to.
void ReactivePropertyChangeTo10(benchmark::State& state) {
    Rx::IntReactiveProperty property(0);
    long long sum = 0;
    std::vector<Rx::Subscription> subscriptions;
    for (int i = 0; i < kSubscribers; ++i) subscriptions.push_back(property.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) {
        property.SetValue(++value);  // always a change
        benchmark::DoNotOptimize(sum);
    }
    // One item is one value set, not one callback: a million items per second means ten million
    // deliveries.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReactivePropertyChangeTo10);

void SubjectOnNextTo10(benchmark::State& state) {
    Rx::Subject<int> subject;
    long long sum = 0;
    std::vector<Rx::Subscription> subscriptions;
    for (int i = 0; i < kSubscribers; ++i) subscriptions.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) {
        subject.OnNext(++value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SubjectOnNextTo10);

}  // namespace
