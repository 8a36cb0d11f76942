#include "app/Runner.h"

#include "app/ContactSheetPlan.h"
#include "gameplay/Autoplay.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/Player.h"
#include "gameplay/PrefsKeys.h"
#include "meta/game_core/IGameState.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/assets/ContentCheck.h"
#include "platform/audio/AudioOutput.h"
#include "platform/data/Debug.h"
#include "platform/data/DebugOptions.h"
#include "platform/data/InstallLayout.h"
#include "platform/data/Trace.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/render/FrontendModule.h"
#include "shell/GameStartup.h"
#include "ui/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace App {
namespace {

constexpr long long kDefaultFrames = 600;
// With --levels and no --frames: the most frames a level may take (ten minutes at 60 per second).
constexpr long long kMaxFramesPerLevel = 36000;

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    }
    return false;
}

int ValidateAssets(const std::filesystem::path& assets) {
    std::vector<std::string> problems = Assets::ValidateContent(assets);
    const std::vector<std::string> boot = Zarvo::Shell::GameStartup::CheckBootContent(assets);
    problems.insert(problems.end(), boot.begin(), boot.end());
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("content check: no problem in %s\n", assets.string().c_str());
        return 0;
    }
    std::printf("content check: %zu problem(s) in %s\n", problems.size(), assets.string().c_str());
    return 1;
}

// One line per level on stdout: from the frame its root Player woke to the frame it ended
// (IGameState.OnLevelEnd), with the coins the preference store gained meanwhile.
class LevelReport {
public:
    LevelReport(Engine::Runtime& runtime, bool quiet) : m_runtime(runtime), m_quiet(quiet) {}

    // After each frame: a level that woke in it starts its record.
    void AfterFrame() {
        Player* player = Player::instance.Get();
        if (player == nullptr || player == m_player.Get()) return;
        m_player = player;
        m_name = player->GetGameObject().Name();
        // The level number the player sees on the HUD.
        const CustomUIManager* hud = CustomUIManager::instance.Get();
        m_number = hud != nullptr ? hud->m_curLvl + 1 : m_ended + 1;
        m_chapters = player->m_listChapters.size();
        m_startFrame = Engine::Time::FrameCount();
        m_startTime = m_runtime.GetTime().time;
        m_startCoins = Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0);
        m_open = true;
    }

    // Subscribed to IGameState.OnLevelEndEvent.
    void OnLevelEnd() {
        ++m_ended;
        if (!m_open) return;
        m_open = false;
        if (m_quiet) return;
        std::printf("level %d \"%s\": %zu chapters, %lld frames, %.2f s, %d coins\n", m_number, m_name.c_str(), m_chapters,
                    Engine::Time::FrameCount() - m_startFrame + 1, m_runtime.GetTime().time - m_startTime,
                    Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0) - m_startCoins);
        std::fflush(stdout);
    }

    int Ended() const { return m_ended; }

private:
    Engine::Runtime& m_runtime;
    bool m_quiet = false;
    Engine::Handle<Player> m_player;
    int m_ended = 0;
    bool m_open = false;
    std::string m_name;
    int m_number = 0;
    std::size_t m_chapters = 0;
    long long m_startFrame = 0;
    double m_startTime = 0.0;
    int m_startCoins = 0;
};

// What a caller adds to one play of the game.
struct PlayHooks {
    Engine::Trace::Listener listener;  // sees every trace event
    // With screenshot frames: the pictures go here instead of files.
    std::function<void(long long frame, const Engine::ImageData& image)> pictures;
    bool quiet = false;               // no summary lines
    bool everyTemplateOnce = false;  // without a level count: one level per entry of the level order
};

// Puts the trace's listener back when a play ends.
class ListenerScope {
public:
    explicit ListenerScope(Engine::Trace::Listener listener) : m_previous(Engine::Trace::SetListener(std::move(listener))) {}
    ~ListenerScope() { Engine::Trace::SetListener(std::move(m_previous)); }
    ListenerScope(const ListenerScope&) = delete;
    ListenerScope& operator=(const ListenerScope&) = delete;

private:
    Engine::Trace::Listener m_previous;
};

std::filesystem::path AssetsDir(const RunOptions& options) {
    return options.assetsDir.empty() ? Engine::InstallLayout::ContentFolder() : std::filesystem::path(options.assetsDir);
}

// The UI manager that will show the panel of a catalogued template once the game has booted;
// null, said why, when there is none or the id names no template.
std::shared_ptr<UIManager> PanelShower(Zarvo::Shell::GameStartup& game, const std::string& id) {
    const Assets::AddressableLoader* loader = game.Loader();
    const Assets::CatalogEntry* entry = loader != nullptr ? loader->GetCatalog().FindGuid(id) : nullptr;
    if (entry == nullptr || entry->type != Assets::AssetType::Prefab) {
        std::fprintf(stderr, "--show-panel: '%s' names no template in the catalogue\n", id.c_str());
        return nullptr;
    }
    std::shared_ptr<UIManager> manager = game.Root().Container().TryResolve<UIManager>();
    if (!manager) std::fprintf(stderr, "--show-panel: no UI manager is bound\n");
    return manager;
}

// The --debug steps, each in the after-input step of its frame; one whose entry is missing
// or refuses its value is logged and the run goes on. None: no hook.
Engine::FrameHook DebugStepsHook(Engine::Runtime& runtime, const Engine::DebugOptions& debugOptions,
                                 std::vector<DebugStep> steps) {
    if (steps.empty()) return {};
    std::stable_sort(steps.begin(), steps.end(),
                     [](const DebugStep& a, const DebugStep& b) { return a.frame < b.frame; });
    auto apply = [&debugOptions, steps = std::move(steps), next = std::size_t{0}]() mutable {
        for (; next < steps.size() && steps[next].frame <= Engine::Time::FrameCount(); ++next) {
            std::string error;
            if (!steps[next].Apply(debugOptions, error)) {
                Engine::Debug::LogError("--debug at frame {}: {}", steps[next].frame, error);
            }
        }
    };
    return runtime.AddHook(Engine::FrameStep::AfterInput, std::move(apply));
}

int Play(const RunOptions& options, const PlayHooks& hooks) {
    const std::filesystem::path assets = AssetsDir(options);
    ListenerScope listener(hooks.listener);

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

    // First in the trace: the composition writes events as it installs.
    Engine::Trace::Json start{{"seed", options.seed}, {"dt", options.dt}};
    if (options.now) start["now"] = options.now->ToString();
    Engine::Trace::Write("run_start", std::move(start));
    Zarvo::Shell::GameStartupOptions startup;
    // A window plays in real time; headless runs are deterministic.
    startup.fixedFrameDelta = window ? 0.0 : options.dt;
    startup.seed = options.seed;
    startup.assetsDir = assets;
    startup.dataDir = options.dataDir;
    startup.levelFile = options.levelFile;
    startup.remoteConfigFile = options.remoteConfigFile;
    startup.adScriptFile = options.adScriptFile;
    startup.offline = options.offline;
    startup.geoReplyFile = options.geoReplyFile;
    startup.scene = options.scene;
    // A run that looks at a panel sees it from the boot's end, not behind the splash.
    startup.skipSplash = !options.showPanel.empty();
    startup.collectors = {options.collectorUrl, options.collectorCa};
    startup.now = options.now;
    Zarvo::Shell::GameStartup game(startup);
    if (!game.Error().empty()) {
        std::fprintf(stderr, "%s\n", game.Error().c_str());
        return 1;
    }
    Engine::Runtime& runtime = game.Runtime();
    // A window is heard on the default device; --audio-out mixes the sound from game time into
    // its file. A headless run without it mixes nothing: nobody hears it, and its sources keep
    // their state and trace without an output.
    std::unique_ptr<Engine::AudioOutput> audio;
    if (window && options.audioOut.empty()) {
        audio = Engine::AudioOutput::OpenDevice();
    } else if (!options.audioOut.empty()) {
        std::string error;
        audio = Engine::AudioOutput::OpenLoopback(options.audioOut, error);
        if (!audio) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }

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

    if (!game.Boot()) {
        if (!game.Error().empty()) std::fprintf(stderr, "%s\n", game.Error().c_str());
        return 1;
    }
    // How many levels the run plays.
    std::optional<int> levels = options.levels;
    if (!levels && hooks.everyTemplateOnce) {
        const std::optional<std::size_t> count = game.LevelCount();
        if (!count || *count == 0) {
            std::fprintf(stderr, "the game has no levels to play\n");
            return 1;
        }
        levels = static_cast<int>(*count);
    }
    bool anyScene = false;
    Rx::Subscription sceneLoaded = runtime.OnSceneLoaded([&](Engine::Scene&) { anyScene = true; });
    std::shared_ptr<UIManager> panelShower;
    if (!options.showPanel.empty() && !(panelShower = PanelShower(game, options.showPanel))) return 1;
    Engine::FrameHook debugSteps = DebugStepsHook(runtime, game.Root().DebugOptions(), options.debugSteps);
    runtime.Frame();

    std::shared_ptr<Engine::InputBackend> frontend;
    const bool screenshots = !options.screenshotDir.empty() || hooks.pictures;
    if (window || screenshots) {
        Render::FrontendOptions frontendOptions;
        frontendOptions.offscreen = !window;
        frontendOptions.viewWidth = runtime.GetDevice().screenWidth;
        frontendOptions.viewHeight = runtime.GetDevice().screenHeight;
#if SANDART_DEV_TOOLS
        // The debug console, in a window only: a headless run never starts it.
        if (window) frontendOptions.debugOptions = &game.Root().DebugOptions();
#endif
        if (screenshots) {
            frontendOptions.screenshots = Render::ScreenshotOptions{
                options.screenshotDir, options.screenshotEvery,
                std::set<long long>(options.screenshotAt.begin(), options.screenshotAt.end()), hooks.pictures};
        }
        // Autoplay and scripts stay the input; the window still shows and can be closed.
        const bool isInput = window && runtime.GetInputBackend() == nullptr;
        std::string error;
        const Render::FrontendModule* module = Render::FrontendModule::Get(error);
        if (module != nullptr) frontend = module->openFrontend(frontendOptions, isInput, error);
        if (!frontend) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (isInput) runtime.SetInputBackend(frontend);
    }

    LevelReport report(runtime, hooks.quiet);
    Rx::Subscription levelEnds;
    if (std::shared_ptr<IGameState> state = game.Root().Container().TryResolve<IGameState>()) {
        levelEnds = state->OnLevelEndEvent().Add([&report](bool) { report.OnLevelEnd(); });
    }

    // A window without a frame or level count runs until it is closed; the boot's frame counts.
    long long frames =
        options.frames.value_or(levels ? kMaxFramesPerLevel * *levels : (script || window ? -1 : kDefaultFrames));
    long long ran = 1;
    bool levelsDone = false;
    bool bootStopped = false;
    // Why the level order cannot give the next level: at boot and after each level. A run would
    // otherwise wait at it until its frame limit.
    std::string cannotGoOn = levels ? game.LevelOrderProblem() : std::string();
    int checkedAfter = 0;
    while (cannotGoOn.empty() && (frames < 0 || ran < frames)) {
        runtime.Frame();
        ++ran;
        report.AfterFrame();
        // Headless, nobody would see the boot stand still: the run ends (the log has said why).
        if (!window && !game.BootFailure().empty()) {
            bootStopped = true;
            break;
        }
        if (panelShower && game.IsBooted()) {
            panelShower->ShowPanel(options.showPanel, nullptr, nullptr, {}, false);
            panelShower.reset();
        }
        if (levels && report.Ended() >= *levels) {
            levelsDone = true;
            break;
        }
        if (levels && report.Ended() != checkedAfter) {
            checkedAfter = report.Ended();
            cannotGoOn = game.LevelOrderProblem();
        }
        if (runtime.GetDevice().quitRequested) break;
        // Without a frame count, or with a level count, a script's run ends on the frame after its last event.
        if (script && (frames < 0 || levels) && script->Finished()) break;
    }
    // The frontend's render hook goes before the runtime it was added to.
    if (frontend) {
        if (runtime.GetInputBackend() == frontend.get()) runtime.SetInputBackend(nullptr);
        frontend.reset();
    }
    Engine::Trace::Json end{{"frames", ran}, {"levels", report.Ended()}};
    if (options.now) end["now"] = Engine::DateTime::UtcNow().ToString();
    Engine::Trace::Write("run_end", std::move(end));
    Engine::Trace::Close();
    if (!hooks.quiet) {
        std::printf("ran %lld frames (%.3f s of game time)%s\n", ran, runtime.GetTime().time,
                    anyScene ? "" : ", empty scene");
    }
    if (bootStopped) {
        std::fprintf(stderr, "stopped after %lld frames: the game cannot boot: %s\n", ran, game.BootFailure().c_str());
        return 1;
    }
    if (!cannotGoOn.empty()) {
        std::fprintf(stderr, "stopped after %lld frames: %d of %d levels ended, and the level order cannot go on: %s\n",
                     ran, report.Ended(), *levels, cannotGoOn.c_str());
        return 1;
    }
    if (levels && !levelsDone && !(script && script->Finished())) {
        std::fprintf(stderr, "stopped after %lld frames: %d of %d levels ended\n", ran, report.Ended(), *levels);
        return 1;
    }
    return 0;
}

// A fresh folder under the system's temporary folder, removed with this object.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Create(std::string& error) {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "sandart-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = fmt::format("cannot make a temporary folder {}: {}", pattern, std::strerror(errno));
            return false;
        }
        m_path = pattern;
        return true;
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Before a long run: the file can be written (a probe file made here is removed again).
bool CanWrite(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = fmt::format("cannot write {}: it is a folder", file.string());
        return false;
    }
    const bool existed = std::filesystem::exists(file, ec);
    if (std::ofstream probe(file, std::ios::app); !probe) {
        error = fmt::format("cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    if (!existed) std::filesystem::remove(file, ec);
    return true;
}

int ContactSheetError(const std::string& error) {
    std::fprintf(stderr, "--contact-sheet: %s\n", error.c_str());
    return 1;
}

int RunContactSheet(const RunOptions& options) {
    if (!options.inputScript.empty() || !options.screenshotDir.empty()) {
        return ContactSheetError("the sheet is played by autoplay and takes its own pictures: give no --input or --screenshot");
    }
    std::string error;
    const Render::FrontendModule* module = Render::FrontendModule::Get(error);
    if (module == nullptr) return ContactSheetError(error);
    TemporaryFolder temporary;
    if (!CanWrite(options.contactSheet, error) || !temporary.Create(error)) return ContactSheetError(error);

    RunOptions first = options;
    first.headless = true;
    first.autoplay = true;
    first.traceFile.clear();
    first.dataDir = (temporary.Path() / "first").string();
    if (!options.dataDir.empty() && std::filesystem::exists(options.dataDir)) {
        std::error_code ec;
        std::filesystem::copy(options.dataDir, first.dataDir, std::filesystem::copy_options::recursive, ec);
        if (ec) return ContactSheetError(fmt::format("cannot copy the player data {}: {}", options.dataDir, ec.message()));
    }
    ContactSheetPlan plan;
    PlayHooks picking;
    picking.listener = [&plan](const Engine::Trace::Json& event) { plan.Add(event); };
    picking.quiet = true;
    picking.everyTemplateOnce = true;
    std::printf("contact sheet: playing the levels once to pick the frames\n");
    std::fflush(stdout);
    if (Play(first, picking) != 0) return ContactSheetError("the first play failed");
    if (plan.Levels().empty()) return ContactSheetError("no level was played");

    RunOptions second = first;
    second.traceFile = options.traceFile;
    second.dataDir = options.dataDir.empty() ? (temporary.Path() / "second").string() : options.dataDir;
    second.levels = static_cast<int>(plan.Levels().size());
    second.screenshotAt = plan.Frames();
    const std::unique_ptr<Render::IContactSheet> sheet = module->newContactSheet();
    struct Slot {
        int row;
        const ContactSheetPlan::Picture* picture;
    };
    std::vector<Slot> slots;  // in frame order, as the frames come
    for (const ContactSheetPlan::Level& level : plan.Levels()) {
        const int row = sheet->AddRow(level.title);
        for (const ContactSheetPlan::Picture& picture : level.pictures) slots.push_back({row, &picture});
    }
    std::size_t next = 0;
    ContactSheetPlan replayed;
    PlayHooks drawing;
    drawing.listener = [&replayed](const Engine::Trace::Json& event) { replayed.Add(event); };
    drawing.pictures = [&](long long frame, const Engine::ImageData& image) {
        for (; next < slots.size() && slots[next].picture->frame == frame; ++next) {
            sheet->AddPicture(slots[next].row, image, slots[next].picture->label);
        }
    };
    std::printf("contact sheet: playing again to take %zu pictures of %zu levels\n", slots.size(), plan.Levels().size());
    std::fflush(stdout);
    if (Play(second, drawing) != 0) return ContactSheetError("the second play failed");
    if (!(replayed == plan) || next != slots.size()) {
        return ContactSheetError("the second play went otherwise than the first, though a run of one seed should repeat");
    }

    Engine::ImageData image;
    if (!sheet->Compose(image, error) || !Engine::ImageFile::WritePng(options.contactSheet, image, error)) {
        return ContactSheetError(error);
    }
    std::printf("contact sheet: %s (%d x %d pixels: %d rows, %zu pictures)\n", options.contactSheet.c_str(),
                image.width, image.height, sheet->Rows(), slots.size());
    return 0;
}

}  // namespace

std::string DataDir(const RunOptions& options) {
    return options.dataDir.empty() ? Zarvo::Shell::GameStartup::DefaultDataDir().string() : options.dataDir;
}

int Run(const RunOptions& options) {
    if (options.validateAssets) return ValidateAssets(AssetsDir(options));
    if (!options.contactSheet.empty()) return RunContactSheet(options);
    return Play(options, {});
}

}  // namespace App
