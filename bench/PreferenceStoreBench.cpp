// Cost of the preference store: a set is a committed write, a get reads the cache.
#include "platform/data/Debug.h"
#include "platform/data/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder, removed when the benchmark ends.
class BenchStore {
public:
    explicit BenchStore(const std::string& name)
        : m_dir(fs::temp_directory_path() /
                ("sandart-prefs-bench-" + name + "-" + std::to_string(getpid()))) {
        Engine::Debug::SetConsoleEnabled(false);
        fs::remove_all(m_dir);
        std::string error;
        m_store = Engine::PreferenceStore::Open(m_dir, error);
    }
    ~BenchStore() {
        m_store.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    Engine::PreferenceStore* Get() { return m_store.get(); }

private:
    fs::path m_dir;
    std::unique_ptr<Engine::PreferenceStore> m_store;
};

// About 1 KB of the kind of text a game keeps in a preference.
std::string JsonLikeText() {
    std::string text = "{\"levels\":[";
    for (int i = 0; text.size() < 1000; ++i) {
        if (i > 0) text += ',';
        text += "{\"id\":" + std::to_string(i) + ",\"stars\":" + std::to_string(i % 4) +
                ",\"done\":true}";
    }
    return text + "]}";
}

void BM_SetIntSameKey(benchmark::State& state) {
    BenchStore bench("setint");
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    int i = 0;
    for (auto _ : state) bench.Get()->SetInt("coins", ++i);
}
BENCHMARK(BM_SetIntSameKey);

void BM_SetString1KB(benchmark::State& state) {
    BenchStore bench("setstring");
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    std::string text = JsonLikeText();
    int i = 0;
    for (auto _ : state) {
        text[17] = static_cast<char>('0' + ++i % 10);  // a changed value each time
        bench.Get()->SetString("progress", text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SetString1KB);

void BM_GetIntCached(benchmark::State& state) {
    BenchStore bench("getint");
    if (!bench.Get()) return state.SkipWithError("cannot open the store");
    for (int k = 0; k < 200; ++k) bench.Get()->SetInt("key" + std::to_string(k), k);
    bench.Get()->SetInt("coins", 5);
    for (auto _ : state) benchmark::DoNotOptimize(bench.Get()->GetInt("coins"));
}
BENCHMARK(BM_GetIntCached);

}  // namespace
