#include "shell/GameStartup.h"

#include "core/remote_configs/RemoteConfigDelivery.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/LevelsConfig.h"
#include "platform/assets/ScenePreparer.h"
#include "platform/data/Debug.h"
#include "platform/data/JsonSyntax.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/ScriptedAdAgent.h"
#include "services/geo/GeoSettings.h"
#include "services/geo/IpApiService.h"
#include "shell/LoaderConfigs.h"
#include "shell/LoadingController.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace Zarvo::Shell {
namespace {

// The catalogue entry a level file is played under.
constexpr std::string_view kLevelFileGuid = "1e7e1f11e00000000000000000000000";
// The card that stands for a scripted ad while it plays, in the assets folder.
constexpr std::string_view kAdCardTemplate = "ui/AdCard.json";

// The process locale, as the device language.
Engine::SystemLanguage DeviceLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return Engine::LanguageFromLocale(value);
        }
    }
    return Engine::SystemLanguage::English;
}

std::filesystem::path DataDirOf(const GameStartupOptions& options) {
    return options.dataDir.empty() ? GameStartup::DefaultDataDir() : options.dataDir;
}

Engine::RuntimeOptions RuntimeOptionsFor(const GameStartupOptions& options) {
    Engine::RuntimeOptions out;
    out.fixedFrameDelta = options.fixedFrameDelta;
    out.seed = options.seed;
    out.assetsDir = options.assetsDir;
    out.dataDir = DataDirOf(options);
    out.device.language = DeviceLanguage();
    out.wallClockStart = options.now;
    out.device.offline = options.offline;
    return out;
}

// The text at `key`, empty when there is none.
std::string TextAt(const nlohmann::json& node, const char* key) {
    auto value = node.is_object() ? node.find(key) : node.end();
    return value != node.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// The registered type named by a string at `key`, or null.
const Reflect::TypeInfo* TypeAt(const nlohmann::json& node, const char* key) {
    const std::string name = TextAt(node, key);
    return name.empty() ? nullptr : Reflect::Registry::Get().Find(name);
}

bool IsA(const Reflect::TypeInfo* type, const Reflect::TypeInfo* wanted) {
    return type != nullptr && wanted != nullptr && type->IsA(*wanted);
}

// The registered type of the asset a content file holds; null for other content.
const Reflect::TypeInfo* AssetTypeOf(const nlohmann::json& doc) {
    return TextAt(doc, "kind") == "asset" ? TypeAt(doc, "type") : nullptr;
}

// What a content file holds, as messages name it: an asset's type ("a RemoteConfigSettings"),
// else its kind ("a prefab").
std::string Held(const nlohmann::json& doc) {
    const std::string kind = TextAt(doc, "kind");
    const std::string type = kind == "asset" ? TextAt(doc, "type") : std::string();
    if (!type.empty()) return "a " + type;
    return kind.empty() ? std::string("no content") : "a " + kind;
}

// The content file's text parsed, or nothing: a file that can't be read or parsed is the
// content check's to report.
bool ReadContent(const std::filesystem::path& file, nlohmann::json& doc) {
    std::string text;
    std::string error;
    return Engine::ContentLoader::ReadFile(file, file.generic_string(), text, error) && Engine::ParseJson(text, doc, error);
}

// Whether a scene file's objects, at any depth, carry a component of the type.
bool SceneHolds(const nlohmann::json& scene, const Reflect::TypeInfo* wanted) {
    std::vector<const nlohmann::json*> objects;
    const auto push = [&objects](const nlohmann::json& parent, const char* key) {
        auto list = parent.is_object() ? parent.find(key) : parent.end();
        if (list == parent.end() || !list->is_array()) return;
        for (const auto& object : *list) objects.push_back(&object);
    };
    push(scene, "objects");
    while (!objects.empty()) {
        const nlohmann::json& object = *objects.back();
        objects.pop_back();
        auto components = object.is_object() ? object.find("components") : object.end();
        if (components != object.end() && components->is_array()) {
            for (const auto& component : *components) {
                if (IsA(TypeAt(component, "type"), wanted)) return true;
            }
        }
        push(object, "children");
    }
    return false;
}

}  // namespace

std::vector<std::string> GameStartup::CheckBootContent(const std::filesystem::path& assetsDir) {
    std::vector<std::string> problems;
    const Reflect::Registry& registry = Reflect::Registry::Get();
    const std::filesystem::path configs = assetsDir / "resources" / (std::string(LoaderConfigs::kResourceName) + ".json");
    const std::string configsName = Engine::ContentLoader::DisplayName(assetsDir, configs);
    std::error_code ec;
    nlohmann::json doc;
    if (!std::filesystem::exists(configs, ec)) {
        problems.push_back(configsName + ": no such file; the boot installs the modules from this LoaderConfigs asset");
    } else if (ReadContent(configs, doc) && !IsA(AssetTypeOf(doc), registry.Find<LoaderConfigs>())) {
        problems.push_back(configsName + ": holds " + Held(doc) +
                           ", not the LoaderConfigs asset the boot installs the modules from");
    }

    const Engine::BuildList list = Engine::BuildList::Read(assetsDir);
    if (list.names.empty()) return problems;
    std::vector<std::string> catalogProblems;  // the catalogue pass reports them
    const Assets::Catalog catalog = Assets::Catalog::Read(assetsDir, catalogProblems);
    const std::filesystem::path boot = Assets::ScenePreparer::SceneFile(assetsDir, catalog, list.names.front());
    if (ReadContent(boot, doc) && !SceneHolds(doc, registry.Find<LoadingController>())) {
        problems.push_back(Engine::ContentLoader::DisplayName(assetsDir, boot) + ": the boot scene (build index 0) holds no "
                           "LoadingController, so nothing would run the boot");
    }
    return problems;
}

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
        m_loader->SetCacheBytes(kAssetCacheBytes);
    }
    // The project-wide container, before any scene: each scene gets its context as it loads.
    m_root = std::make_unique<CompositionRoot>(m_runtime, m_loader.get());
    const std::filesystem::path dataDir = DataDirOf(m_options);
    m_root->SetCollectors(
        std::make_shared<Sdk::EventCollectors>(Sdk::CollectorSettings::Read(dataDir, m_options.collectors), dataDir));
    Sdk::CrashReporter::SendPending(dataDir, m_root->Collectors().Find("crash"));
    if (!m_options.adScriptFile.empty()) {
        std::optional<Sdk::AdScript> script = Sdk::AdScript::Load(m_options.adScriptFile, m_error);
        if (!script) return;
        m_root->SetAdAgent(std::make_shared<Sdk::ScriptedAdAgent>(std::move(*script), assets / kAdCardTemplate));
    }
    m_root->Install();
    Services::IpApiService::SetEndpoints(
        Services::GeoSettings::Endpoints(m_root->Container().TryResolve<Web::WebClient>(), m_options.geoReplyFile));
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
    if (m_options.skipSplash && m_options.scene.empty()) {
        m_bootSceneLoaded = m_runtime.OnSceneLoaded([this](Engine::Scene& scene) {
            m_bootSceneLoaded.Dispose();
            for (Engine::GameObject* root : scene.GetRootGameObjects()) {
                if (auto* boot = root->GetComponentInChildren<LoadingController>()) boot->SetUseMorvaneLoadings(false);
            }
        });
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

std::string GameStartup::BootFailure() const { return m_options.scene.empty() ? m_root->BootFailure() : std::string(); }

}  // namespace Zarvo::Shell
