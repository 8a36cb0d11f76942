#include "app/HeadlessRunner.h"

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/ContentCheck.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace App {
namespace {

constexpr long long kDefaultFrames = 600;

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "sandart";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "sandart";
    }
    return std::filesystem::current_path() / "sandart-data";
}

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

}  // namespace

int Run(const RunOptions& options) {
    std::filesystem::path assets = options.assetsDir.empty() ? std::filesystem::path(SANDART_ASSETS_DIR)
                                                             : std::filesystem::path(options.assetsDir);
    if (options.validateAssets) return ValidateAssets(assets);

    if (!options.headless) {
        Engine::Debug::Log("This build has no window frontend yet; running headless");
    }
    if (!options.traceFile.empty()) {
        std::string error;
        if (!Engine::Trace::Open(options.traceFile, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.fixedFrameDelta = options.dt;
    runtimeOptions.seed = options.seed;
    runtimeOptions.assetsDir = assets;
    runtimeOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    runtimeOptions.device.language = DeviceLanguage();
    Engine::Runtime runtime(runtimeOptions);
    runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
    // With a catalogue, scenes and GUID references resolve through it (the loader takes over the scene source).
    std::unique_ptr<Assets::AddressableLoader> loader;
    if (std::filesystem::exists(assets / "catalog.json")) {
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(assets, problems);
        for (const auto& p : problems) Engine::Debug::LogError("{}", p);
        loader = std::make_unique<Assets::AddressableLoader>(assets, std::move(catalog));
    }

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
    if (sceneName.empty() && !runtime.BuildScenes().empty()) sceneName = runtime.BuildScenes().front();
    if (!sceneName.empty()) {
        std::string error;
        if (!runtime.LoadSceneNow(sceneName, Engine::LoadSceneMode::Single, error)) {
            Engine::Debug::LogError("{}", error);
            return 1;
        }
    }

    long long frames = options.frames.value_or(script ? -1 : kDefaultFrames);
    long long ran = 0;
    while (frames < 0 || ran < frames) {
        runtime.Frame();
        ++ran;
        if (runtime.GetDevice().quitRequested) break;
        // Without a frame count the run ends on the frame after the script's last event.
        if (frames < 0 && script->Finished()) break;
    }
    Engine::Trace::Write("run_end", {{"frames", ran}});
    Engine::Trace::Close();
    std::printf("ran %lld frames (%.3f s of game time)%s\n", ran, runtime.GetTime().time,
                sceneName.empty() ? ", empty scene" : "");
    return 0;
}

}  // namespace App
