// The boot of the shipped game, from nothing to its first interactive frame: a runtime, the
// catalogue, the composition root, the boot scene, the boot's steps (waiters, the user's data,
// the game scene, the game core's loading state and its preload of the first level, the main
// module, the boot scene's unload) and the frames until the start screen takes a tap. The
// authored waits are left out: the boot runs without its splash and loading screen (the
// loading bar's smoothing is theirs), and headless frames cost no sleep. The process's own
// start (the dynamic linker, static registrations) is outside any benchmark. A fresh data
// folder per iteration, so each boots as a first launch; its clean-up is not timed.
#include "gameplay/Player.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "shell/CompositionRoot.h"
#include "shell/LoadingController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFrames = 600;

std::filesystem::path FreshDataDir() {
    std::random_device device;
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("sandart-bbench-" + std::to_string(device()));
    std::filesystem::create_directories(path);
    return path;
}

// The boot is over and the level's start screen is up.
bool Interactive() {
    const Zarvo::Shell::LoadingController* boot = Zarvo::Shell::LoadingController::Instance();
    return boot != nullptr && boot->IsLoadingComplete() && Player::instance;
}

void BM_BootToFirstInteractiveFrame(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    const std::filesystem::path assets = SANDART_ASSETS_DIR;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path dataDir = FreshDataDir();
        state.ResumeTiming();
        bool interactive = false;
        {
            Engine::RuntimeOptions options;
            options.seed = 1;
            options.assetsDir = assets;
            options.dataDir = dataDir;
            Engine::Runtime runtime(options);
            std::vector<std::string> problems;
            Assets::AddressableLoader loader(assets, Assets::Catalog::Read(assets, problems));
            Zarvo::Shell::CompositionRoot root(runtime, &loader);
            root.Install();
            // The authored waits off, before the controller starts.
            Rx::Subscription screensOff = runtime.OnSceneLoaded([](Engine::Scene& scene) {
                for (Engine::GameObject* object : scene.GetRootGameObjects()) {
                    if (auto* boot = object->GetComponentInChildren<Zarvo::Shell::LoadingController>(true)) {
                        boot->SetUseMorvaneLoadings(false);
                    }
                }
            });
            root.LoadBootScene();
            int ran = 0;
            for (; ran < kMaxFrames && !Interactive(); ++ran) runtime.Frame();
            interactive = Interactive();
            frames += ran;
            state.PauseTiming();
        }
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        state.ResumeTiming();
        if (!interactive) {
            state.SkipWithError("the boot did not reach an interactive start screen");
            break;
        }
    }
    if (state.iterations() > 0) {
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_BootToFirstInteractiveFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
