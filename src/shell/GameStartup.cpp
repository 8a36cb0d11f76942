#include "shell/GameStartup.h"

#include "core/remote_configs/RemoteConfigDelivery.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/Prefab.h"
#include "shell/LoadingController.h"

#include <cstdlib>

namespace Zarvo::Shell {
namespace {

// The catalogue entry a level file is played under.
constexpr std::string_view kLevelFileGuid = "1e7e1f11e00000000000000000000000";

// The process locale, as the device language.
Engine::SystemLanguage DeviceLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return Engine::LanguageFromLocale(value);
        }
    }
    return Engine::SystemLanguage::English;
}

Engine::RuntimeOptions RuntimeOptionsFor(const GameStartupOptions& options) {
    Engine::RuntimeOptions out;
    out.fixedFrameDelta = options.fixedFrameDelta;
    out.seed = options.seed;
    out.assetsDir = options.assetsDir;
    out.dataDir = options.dataDir.empty() ? GameStartup::DefaultDataDir() : options.dataDir;
    out.device.language = DeviceLanguage();
    return out;
}

}  // namespace

std::filesystem::path GameStartup::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "sandart";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "sandart";
    }
    return std::filesystem::current_path() / "sandart-data";
}

GameStartup::GameStartup(const GameStartupOptions& options)
    : m_options(options), m_runtime(RuntimeOptionsFor(options)) {
    const std::filesystem::path& assets = m_options.assetsDir;
    m_runtime.SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
    // With a catalogue, scenes and GUID references resolve through it (the loader takes over the scene source).
    if (std::filesystem::exists(assets / "catalog.json")) {
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(assets, problems);
        for (const auto& p : problems) Engine::Debug::LogError("{}", p);
        // A level file is played through the loader like any catalogued level.
        if (!m_options.levelFile.empty() &&
            !catalog.Add({std::string(kLevelFileGuid), "LevelFile", {}, Assets::AssetType::Prefab,
                          std::filesystem::absolute(m_options.levelFile).string()},
                         m_error)) {
            return;
        }
        m_loader = std::make_unique<Assets::AddressableLoader>(assets, std::move(catalog));
    }
    // The project-wide container, before any scene: each scene gets its context as it loads.
    m_root = std::make_unique<CompositionRoot>(m_runtime, m_loader.get());
    m_root->Install();
    // A level file is checked before anything runs, so a bad one is refused with its problems.
    if (!m_options.levelFile.empty()) {
        Engine::Loaded<Engine::Prefab> level = Engine::ContentLoader(m_loader.get()).LoadPrefab(m_options.levelFile);
        if (!level.ok) {
            m_error = level.Joined();
            return;
        }
        m_levelName = level.value->Root().Name();
    }
}

GameStartup::~GameStartup() = default;

bool GameStartup::Boot() {
    // Remote values before any module reads its configs; a level list only when the game can
    // play it from the stored level index.
    const auto config = m_root->Container().TryResolve<Zarvo::Meta::GameCore::GameCoreConfig>();
    const auto check = [this, config](const Zarvo::Core::RemoteConfigs::RemoteConfig& changed) {
        return config && &changed == config->LevelsConfig() ? LevelOrderProblem() : std::string();
    };
    m_remoteConfig = Zarvo::Core::RemoteConfigs::RemoteConfigDelivery::BootGame(m_root->Container(),
                                                                               m_options.remoteConfigFile, {}, check);
    if (!m_levelName.empty()) {
        if (!m_loader || !config || !config->ReplaceLevels({{m_levelName, Assets::AssetReference{std::string(kLevelFileGuid)}}})) {
            m_error = "--level: the game has no level order to play the file in";
            return false;
        }
    }
    // The boot scene (splash, loading screen, the game's modules), or the scene asked for; both
    // load at the end of the first frame.
    return m_options.scene.empty() ? m_root->LoadBootScene()
                                   : m_root->Scenes().LoadScene(m_options.scene, Engine::LoadSceneMode::Single);
}

std::optional<std::size_t> GameStartup::LevelCount() const {
    const auto config = m_root->Container().TryResolve<Zarvo::Meta::GameCore::GameCoreConfig>();
    const Zarvo::Meta::GameCore::LevelsConfig* order = config ? config->LevelsConfig() : nullptr;
    if (order == nullptr) return std::nullopt;
    return order->Levels.size();
}

std::string GameStartup::LevelOrderProblem() const {
    const auto config = m_root->Container().TryResolve<Zarvo::Meta::GameCore::GameCoreConfig>();
    if (!config) return "the game has no level order";
    return config->LevelOrderProblem(Zarvo::Meta::Core::Model::User::User::StoredLevelIndex(),
                                     m_loader ? &m_loader->GetCatalog() : nullptr);
}

bool GameStartup::IsBooted() const {
    const LoadingController* boot = LoadingController::Instance();
    return !m_options.scene.empty() || (boot != nullptr && boot->IsLoadingComplete());
}

}  // namespace Zarvo::Shell
