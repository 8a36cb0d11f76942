// Levels of the shipped content played headless by the autoplayer: the game scene through the
// catalogue, the start modules without the boot scene, on a fresh data folder.
//
// BM_Level: every iteration plays the same level from the start screen to its end (IGameState's
// level end). The argument is the level's number; the user's level index is set before the
// scene loads, as a returning player's would be. Only the level's frames are timed; the scene
// load, the game core's load of the level and the clean-up are not, and as they cost many times
// a level's frames, each level plays a fixed number of times rather than until a minimum time.
// "game_s_per_wall_s" is game time over wall time; the goal is 2000 or more.
//
// BM_LevelWithItsLoad: what a player waits for. One game plays level after level of the level
// order, and an iteration is one level with everything between the end of the level before
// and its own end: the unload of the old level, the load and creation of the new one, its
// start screen and its frames. The first level is played before the timing starts, so the
// figure is the steady state of a long run. "ms_per_level" is the wall time of one; the goal
// is 2 ms or less.
#include "gameplay/Autoplay.h"
#include "gameplay/Player.h"
#include "gameplay/PrefsKeys.h"
#include "meta/game_core/IGameState.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/rx/Subscription.h"
#include "shell/CompositionRoot.h"
#include "shell/GameStartup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Ten minutes of frames: a level that has not ended by then is stuck.
constexpr long long kMaxFrames = 36000;
// Frames the game core may take to load and create the level.
constexpr int kMaxLoadFrames = 120;

std::filesystem::path FreshDataDir() {
    std::random_device device;
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("sandart-lbench-" + std::to_string(device()));
    std::filesystem::create_directories(path);
    return path;
}

Engine::RuntimeOptions OptionsFor(const std::filesystem::path& dataDir) {
    Engine::RuntimeOptions options;
    options.seed = 1;
    options.assetsDir = SANDART_ASSETS_DIR;
    options.dataDir = dataDir;
    return options;
}

// The headless game as the app puts it together, on level `levelIndex` (0-based).
class Game {
public:
    Game(const std::filesystem::path& dataDir, int levelIndex) : m_runtime(OptionsFor(dataDir)) {
        const std::filesystem::path assets = SANDART_ASSETS_DIR;
        m_runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(assets, problems);
        for (const std::string& p : problems) m_error += p + "\n";
        m_loader = std::make_unique<Assets::AddressableLoader>(assets, std::move(catalog));
        m_loader->SetCacheBytes(Zarvo::Shell::GameStartup::kAssetCacheBytes);
        // The level index as the game stored it before the user's record, carried into the user.
        Engine::PlayerPrefs::SetInt(PrefsKeys::CurrentLevelIndex, levelIndex);
        m_boot = std::make_unique<Zarvo::Shell::CompositionRoot>(m_runtime, m_loader.get());
        m_boot->Install();
        m_runtime.SetInputBackend(std::make_shared<Autoplay>());
        if (auto state = m_boot->Container().TryResolve<IGameState>()) {
            m_levelEnds = state->OnLevelEndEvent().Add([this](bool) { ++m_levelsEnded; });
        }
        if (!m_boot->StartModulesNow()) m_error += "the game did not boot\n";
        // The level's load is the game core's, in its first frames: left out like the scene's.
        for (int i = 0; i < kMaxLoadFrames && !Player::instance; ++i) m_runtime.Frame();
        if (!Player::instance) m_error += "the game core created no level\n";
    }

    const std::string& Error() const { return m_error; }
    Engine::Runtime& Runtime() { return m_runtime; }
    int LevelsEnded() const { return m_levelsEnded; }

private:
    Engine::Runtime m_runtime;
    std::unique_ptr<Assets::AddressableLoader> m_loader;
    std::unique_ptr<Zarvo::Shell::CompositionRoot> m_boot;
    Rx::Subscription m_levelEnds;
    int m_levelsEnded = 0;
    std::string m_error;
};

void BM_Level(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    const int levelIndex = static_cast<int>(state.range(0)) - 1;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path dataDir = FreshDataDir();
        auto game = std::make_unique<Game>(dataDir, levelIndex);
        if (!game->Error().empty()) {
            state.ResumeTiming();
            state.SkipWithError(game->Error().c_str());
            break;
        }
        Engine::Runtime& runtime = game->Runtime();
        const double startTime = runtime.GetTime().time;
        state.ResumeTiming();

        const auto wallStart = std::chrono::steady_clock::now();
        long long ran = 0;
        while (game->LevelsEnded() < 1 && ran < kMaxFrames) {
            runtime.Frame();
            ++ran;
        }
        const auto wallEnd = std::chrono::steady_clock::now();

        state.PauseTiming();
        const bool ended = game->LevelsEnded() >= 1;
        gameSeconds += runtime.GetTime().time - startTime;
        wallSeconds += std::chrono::duration<double>(wallEnd - wallStart).count();
        frames += ran;
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the level did not end");
            break;
        }
    }
    if (wallSeconds > 0.0) {
        state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
        state.counters["goal_game_s_per_wall_s"] = 2000.0;
        state.counters["fps"] = static_cast<double>(frames) / wallSeconds;
    }
    if (state.iterations() > 0) {
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
        state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    }
}
// Enough plays for a steady figure; with the loads, the six levels take a few seconds.
constexpr int kPlays = 30;
BENCHMARK(BM_Level)->ArgName("level")->DenseRange(1, 6)->Iterations(kPlays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelWithItsLoad(benchmark::State& state) {
    Engine::Debug::SetConsoleEnabled(false);
    const std::filesystem::path dataDir = FreshDataDir();
    {
        Game game(dataDir, 0);
        if (!game.Error().empty()) {
            state.SkipWithError(game.Error().c_str());
            return;
        }
        Engine::Runtime& runtime = game.Runtime();
        const auto playTo = [&](int levels) {
            for (long long ran = 0; game.LevelsEnded() < levels && ran < kMaxFrames; ++ran) runtime.Frame();
            return game.LevelsEnded() >= levels;
        };
        if (!playTo(1)) state.SkipWithError("the first level did not end");
        int ended = 1;
        const auto wallStart = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (!playTo(++ended)) {
                state.SkipWithError("a level did not end");
                break;
            }
        }
        const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        if (state.iterations() > 0) {
            state.counters["ms_per_level"] = wallMs / static_cast<double>(state.iterations());
            state.counters["goal_ms"] = 2.0;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
// A long run of the level order, its six levels again and again.
BENCHMARK(BM_LevelWithItsLoad)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
