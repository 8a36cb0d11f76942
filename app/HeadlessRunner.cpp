/*
 * Plays the game once for a set of options, or only checks the content and returns. Run sets up
 * the trace, runtime, content loader, composition, input, scene and optional level template in
 * that order, then a frontend if there is a window or screenshots are wanted. It then steps the
 * runtime frame by frame, while LevelReport notes new levels after a frame and counts and prints
 * those that end during one. That count, the frame limit, a quit request or a finished script
 * stops the loop, and the exit status tells whether the levels asked for were reached.
 */
#include "app/HeadlessRunner.h"

#include "gameplay/Autoplay.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/Player.h"
#include "gameplay/PrefsKeys.h"
#include "gameplay/standins/GameComposition.h"
#include "gameplay/standins/GameStateStandIn.h"
#include "gameplay/standins/LevelDriver.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/assets/ContentCheck.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/data/Debug.h"
#include "platform/engine/data/Trace.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/render/SdlFrontend.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace App {
namespace {

// Used when neither --frames, --levels, a script nor a window decides the length; at the default
// frame time of 1/60 s it is 10 seconds of game time.
constexpr long long kDefaultFrames = 600;
// With --levels and no --frames: the most frames a level may take (ten minutes at 60 per second).
constexpr long long kMaxFramesPerLevel = 36000;

// An empty variable counts as unset. With XDG_DATA_HOME=/data the result is /data/sandart; with
// only HOME=/home/me it is /home/me/.local/share/sandart.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "sandart";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "sandart";
    }
    return std::filesystem::current_path() / "sandart-data";
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    }
    return false;
}

// The first variable that is set and not empty decides, in the order of precedence POSIX gives
// them: with LC_ALL=de_DE and LANG=en_US the language comes from de_DE.
Engine::SystemLanguage DeviceLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return Engine::LanguageFromLocale(value);
        }
    }
    return Engine::SystemLanguage::English;
}

int ValidateAssets(const std::filesystem::path& assets) {
    std::vector<std::string> problems = Assets::ValidateContent(assets);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("content check: no problem in %s\n", assets.string().c_str());
        return 0;
    }
    std::printf("content check: %zu problem(s) in %s\n", problems.size(), assets.string().c_str());
    return 1;
}

// One line per level on stdout: from the frame its template was created to the frame it
// ended (IGameState.OnLevelEnd), with the coins the preference store gained meanwhile.
class LevelReport {
public:
    explicit LevelReport(Engine::Runtime& runtime) : m_runtime(runtime) {}

    // After each frame: a level created in it starts its record.
    void AfterFrame() {
        const LevelDriver* driver = LevelDriver::instance.Get();
        // The driver's count of created levels tells a new level from the one already recorded,
        // even when both have the same name.
        if (driver == nullptr || driver->CreatedCount() == m_created) return;
        m_created = driver->CreatedCount();
        const Engine::GameObject* level = driver->CurrentLevel();
        const Player* player = Player::instance.Get();
        m_name = level != nullptr ? level->Name() : std::string();
        // The level number the player sees on the HUD.
        const CustomUIManager* hud = CustomUIManager::instance.Get();
        // m_curLvl counts from 0, so 4 shows as level 5; without a HUD the number follows from the
        // levels ended so far.
        m_number = hud != nullptr ? hud->m_curLvl + 1 : m_ended + 1;
        m_chapters = player != nullptr ? player->m_listChapters.size() : 0;
        m_startFrame = Engine::Time::FrameCount();
        m_startTime = m_runtime.GetTime().time;
        m_startCoins = Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0);
        m_open = true;
    }

    // Subscribed to IGameState.OnLevelEndEvent.
    void OnLevelEnd() {
        // Counted even with no open record, because the loop in Run stops on this count; m_open
        // only keeps a second end from printing the same level again.
        ++m_ended;
        if (!m_open) return;
        m_open = false;
        // Both the first and the last frame count, hence the + 1: a level created in frame 10 and
        // ended in frame 250 took 241 frames.
        std::printf("level %d \"%s\": %zu chapters, %lld frames, %.2f s, %d coins\n", m_number, m_name.c_str(), m_chapters,
                    Engine::Time::FrameCount() - m_startFrame + 1, m_runtime.GetTime().time - m_startTime,
                    Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0) - m_startCoins);
        std::fflush(stdout);
    }

    int Ended() const { return m_ended; }

private:
    Engine::Runtime& m_runtime;
    int m_created = 0;
    int m_ended = 0;
    bool m_open = false;
    std::string m_name;
    int m_number = 0;
    std::size_t m_chapters = 0;
    long long m_startFrame = 0;
    double m_startTime = 0.0;
    int m_startCoins = 0;
};

}  // namespace

int Run(const RunOptions& options) {
    std::filesystem::path assets = options.assetsDir.empty() ? std::filesystem::path(SANDART_ASSETS_DIR)
                                                             : std::filesystem::path(options.assetsDir);
    if (options.validateAssets) return ValidateAssets(assets);

    // A window with a display; otherwise headless, where SDL starts only to take screenshots.
    const bool window = !options.headless && HasDisplay();
    if (!options.headless && !window) Engine::Debug::Log("No display; running headless");
    if (!options.traceFile.empty()) {
        std::string error;
        if (!Engine::Trace::Open(options.traceFile, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }

    Engine::RuntimeOptions runtimeOptions;
    // A window plays in real time; headless runs are deterministic.
    runtimeOptions.fixedFrameDelta = window ? 0.0 : options.dt;
    runtimeOptions.seed = options.seed;
    runtimeOptions.assetsDir = assets;
    runtimeOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    runtimeOptions.device.language = DeviceLanguage();
    Engine::Runtime runtime(runtimeOptions);
    runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
    // With a catalogue, scenes and GUID references resolve through it (the loader takes over the scene source).
    std::unique_ptr<Assets::AddressableLoader> loader;
    // Without a catalogue, loader stays null and the scene source set above remains in use.
    // Problems found while reading one are logged, and the run goes on with what was read.
    if (std::filesystem::exists(assets / "catalog.json")) {
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(assets, problems);
        for (const auto& p : problems) Engine::Debug::LogError("{}", p);
        loader = std::make_unique<Assets::AddressableLoader>(assets, std::move(catalog));
    }

    // Before the scene loads: it injects every scene as it loads.
    GameComposition composition(runtime);

    // Each would set the runtime's one input backend, and the later call would replace the
    // earlier.
    if (options.autoplay && !options.inputScript.empty()) {
        std::fprintf(stderr, "--autoplay and --input both play the game; give one\n");
        return 1;
    }
    if (options.autoplay) runtime.SetInputBackend(std::make_shared<Autoplay>());
    std::shared_ptr<Engine::InputScript> script;
    if (!options.inputScript.empty()) {
        std::string error;
        script = Engine::InputScript::Load(options.inputScript, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        runtime.SetInputBackend(script);
    }

    Engine::Trace::Write("run_start", {{"seed", options.seed}, {"dt", options.dt}});
    std::string sceneName = options.scene;
    // The first build scene is the start scene when none is named. With no build scenes either,
    // nothing is loaded and the loop runs an empty scene, which the last line on stdout says.
    if (sceneName.empty() && !runtime.BuildScenes().empty()) sceneName = runtime.BuildScenes().front();
    if (!sceneName.empty()) {
        std::string error;
        if (!runtime.LoadSceneNow(sceneName, Engine::LoadSceneMode::Single, error)) {
            Engine::Debug::LogError("{}", error);
            return 1;
        }
    }
    // Held for the run: the level driver plays the template's root.
    Engine::Loaded<Engine::Prefab> levelTemplate;
    if (!options.levelFile.empty()) {
        levelTemplate = Engine::ContentLoader(loader.get()).LoadPrefab(options.levelFile);
        if (!levelTemplate.ok) {
            std::fprintf(stderr, "%s\n", levelTemplate.Joined().c_str());
            return 1;
        }
        // Looked up after LoadSceneNow, as the scene brings the driver, and given its level before
        // the first frame runs.
        LevelDriver* driver = LevelDriver::instance.Get();
        if (driver == nullptr) {
            std::fprintf(stderr, "--level: the scene '%s' has no level driver\n", sceneName.c_str());
            return 1;
        }
        driver->SetLevels({&levelTemplate.value->Root()});
    }

    std::shared_ptr<Render::SdlFrontend> frontend;
    if (window || !options.screenshotDir.empty()) {
        Render::FrontendOptions frontendOptions;
        frontendOptions.offscreen = !window;
        frontendOptions.viewWidth = runtime.GetDevice().screenWidth;
        frontendOptions.viewHeight = runtime.GetDevice().screenHeight;
        if (!options.screenshotDir.empty()) {
            // The set drops repeated frames and sorts them, so --screenshot-at 30,10,30 asks for
            // 10 and 30.
            frontendOptions.screenshots = Render::ScreenshotOptions{
                options.screenshotDir, options.screenshotEvery,
                std::set<long long>(options.screenshotAt.begin(), options.screenshotAt.end())};
        }
        std::string error;
        frontend = Render::SdlFrontend::Create(frontendOptions, error);
        if (!frontend) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Autoplay and scripts stay the input; the window still shows and can be closed.
        if (window && runtime.GetInputBackend() == nullptr) {
            frontend->SetIsInput(true);
            runtime.SetInputBackend(frontend);
        }
    }

    // Declared before the subscription, whose callback refers to it, so it is destroyed after it.
    LevelReport report(runtime);
    Rx::Subscription levelEnds = composition.GameState().OnLevelEndEvent().Add([&report](bool) { report.OnLevelEnd(); });

    // A window without a frame or level count runs until it is closed.
    long long frames = options.frames.value_or(options.levels ? kMaxFramesPerLevel * *options.levels
                                                              : (script || window ? -1 : kDefaultFrames));
    long long ran = 0;
    bool levelsDone = false;
    // A negative limit means none. --levels 3 without --frames allows 3 * 36000 = 108000 frames; a
    // script or a window alone gives -1, and a plain headless run 600.
    while (frames < 0 || ran < frames) {
        runtime.Frame();
        ++ran;
        report.AfterFrame();
        // Levels end inside Frame, so the count is already up to date here. It is tested before
        // the quit and script checks, so that a run that reaches its levels on its last frame
        // counts as done.
        if (options.levels && report.Ended() >= *options.levels) {
            levelsDone = true;
            break;
        }
        if (runtime.GetDevice().quitRequested) break;
        // Without a frame count, or with a level count, a script's run ends on the frame after its last event.
        if (script && (frames < 0 || options.levels) && script->Finished()) break;
    }
    // The frontend's render hook goes before the runtime it was added to.
    if (frontend) {
        // The runtime was handed a share of the frontend as its input, so that is taken back
        // first; reset() alone could leave the frontend alive.
        if (runtime.GetInputBackend() == frontend.get()) runtime.SetInputBackend(nullptr);
        frontend.reset();
    }
    Engine::Trace::Write("run_end", {{"frames", ran}, {"levels", report.Ended()}});
    Engine::Trace::Close();
    std::printf("ran %lld frames (%.3f s of game time)%s\n", ran, runtime.GetTime().time,
                sceneName.empty() ? ", empty scene" : "");
    // A level count not reached is a failure, whether the frame limit or a closed window stopped
    // the run. A script that played to its end is excused, because its last event and not the
    // count then set the end of the run.
    if (options.levels && !levelsDone && !(script && script->Finished())) {
        std::fprintf(stderr, "stopped after %lld frames: %d of %d levels ended\n", ran, report.Ended(), *options.levels);
        return 1;
    }
    return 0;
}

}  // namespace App
