/*
 * Boots the game inside a test, steps it frame by frame and records what it reports. The
 * constructor combines the shipped asset catalogue with any levels the test supplies, installs the
 * bindings, applies the test's overrides and only then starts the modules. From then on RunUntil
 * drives the frames, while a subscription to the level-end event keeps the count that PlayLevels
 * waits on. PourLevel and Script produce the level text and the input that go into the options.
 * TraceLog works separately, by taking over the trace listener for its lifetime.
 */
#include "HeadlessGame.h"

#include "../GameplayFakes.h"

#include "gameplay/CustomUIManager.h"
#include "meta/game_core/GameCoreConfig.h"
#include "meta/game_core/IGameState.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Scenario {

// The listener captures this, so the log must stay at its address. It does not forward events, so
// an outer log receives nothing while an inner one lives; nested logs must end in reverse order
// for the right listener to come back.
TraceLog::TraceLog()
    : m_previous(Engine::Trace::SetListener([this](const Json& event) { m_events.push_back(event); })) {}

TraceLog::~TraceLog() { Engine::Trace::SetListener(std::move(m_previous)); }

// Returns copies in the order of arrival.
std::vector<Json> TraceLog::Of(const std::string& type) const {
    std::vector<Json> out;
    for (const Json& e : m_events) {
        if (e["type"] == type) out.push_back(e);
    }
    return out;
}

// Keeps repeats, so a state entered twice is listed twice.
std::vector<std::string> TraceLog::StatesEntered() const {
    std::vector<std::string> states;
    for (const Json& e : Of("game_state")) {
        if (e["event"] == "game_state_enter") states.push_back(e["state"]);
    }
    return states;
}

std::vector<Json> TraceLog::Ads(const std::string& operation, const std::string& placement) const {
    std::vector<Json> out;
    for (const Json& e : Of("ad")) {
        // An event without a placement counts as having an empty one, so passing an empty
        // placement finds it.
        if (e["operation"] == operation && e.value("placement", "") == placement) out.push_back(e);
    }
    return out;
}

namespace {

// A function because the runtime is built in the constructor's initializer list, before the body
// could fill in its options.
Engine::RuntimeOptions RuntimeOptionsFor(const GameOptions& options) {
    Engine::RuntimeOptions out;
    out.dataDir = options.dataDir;
    out.seed = options.seed;
    return out;
}

}  // namespace

namespace {

// Re-binds the ad service to one without interstitials, after the default's binding.
class NoInterstitialsInstaller final : public DI::Installer {
public:
    void InstallBindings(DI::Container& container) override {
        auto ads = std::make_shared<GameplayTesting::FakeAds>();
        ads->m_interstitialAvailable = false;
        container.Rebind<Zarvo::Core::Ads::IAds>().FromInstance(std::static_pointer_cast<Zarvo::Core::Ads::IAds>(ads));
    }
};

}  // namespace

// Problems are recorded with ADD_FAILURE, which neither throws nor returns, so construction
// continues and the test fails with all of them listed.
HeadlessGame::HeadlessGame(GameOptions options) : m_runtime(RuntimeOptionsFor(options)) {
    std::vector<std::string> problems;
    const std::filesystem::path assets = SANDART_ASSETS_DIR;
    Assets::Catalog catalog = Assets::Catalog::Read(assets, problems);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    // The test's levels are files in the data folder, catalogued like the shipped ones.
    std::vector<Zarvo::Meta::GameCore::GameCoreConfig::PlayedLevel> played;
    for (std::size_t i = 0; i < options.levels.size(); ++i) {
        const std::filesystem::path file = options.dataDir / ("test_level_" + std::to_string(i) + ".json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(file) << options.levels[i];
        // Pads to 32 hex digits: level 1 becomes 24 zeros followed by 7e570001.
        const std::string guid = fmt::format("{:032x}", 0x7e57'0000u + i);
        std::string error;
        if (!catalog.Add({guid, "TestLevel" + std::to_string(i), {}, Assets::AssetType::Prefab, file.string()}, error)) {
            ADD_FAILURE() << error;
        }
        played.push_back({"TestLevel" + std::to_string(i), Assets::AssetReference{guid}});
    }
    // The catalogue is moved into the loader, so the test levels have to be in it by now.
    m_loader = std::make_unique<Assets::AddressableLoader>(assets, std::move(catalog));
    std::vector<std::shared_ptr<DI::Installer>> installers;
    if (!options.interstitialAvailable) installers.push_back(std::make_shared<NoInterstitialsInstaller>());
    m_root = std::make_unique<Zarvo::Shell::CompositionRoot>(m_runtime, m_loader.get());
    for (auto& installer : installers) m_root->AddInstaller(std::move(installer));
    // The container can resolve the config below only after this. Extra installers must be added
    // earlier to take part.
    m_root->Install();
    if (options.input) m_runtime.SetInputBackend(options.input);
    // The order is replaced before the modules start, so that the first level played is already
    // the test's own.
    if (!played.empty()) {
        const auto config = m_root->Container().TryResolve<Zarvo::Meta::GameCore::GameCoreConfig>();
        if (!config || !config->ReplaceLevels(played)) ADD_FAILURE() << "the game has no level order to replace";
    }
    if (options.beforeStart) options.beforeStart(m_root->Container());
    if (!m_root->StartModulesNow()) ADD_FAILURE() << "the game did not boot";
    if (std::shared_ptr<IGameState> state = GameState()) {
        // The bool is ignored, so each level end counts whatever its value. The lambda holds this,
        // which ties the subscription to this object's address.
        m_levelEnds = state->OnLevelEndEvent().Add([this](bool) { ++m_levelsEnded; });
    }
}

HeadlessGame::~HeadlessGame() = default;

// Each frame runs before the check, so at least one passes even if done already holds, and done is
// called once per frame. With maxFrames at 0 it returns false without calling done.
bool HeadlessGame::RunUntil(const std::function<bool()>& done, long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        m_runtime.Frame();
        if (done()) return true;
    }
    return false;
}

// The count is a total since boot: after two levels have ended, asking for 3 plays one more.
bool HeadlessGame::PlayLevels(int count, long long maxFrames) {
    return RunUntil([&] { return m_levelsEnded >= count; }, maxFrames);
}

// Takes the first button laid out by a RectTransform. Without a HUD, an end screen or such a
// button the result is a default vector.
Engine::Vector2 HeadlessGame::ContinueButtonCentre() const {
    const CustomUIManager* hud = CustomUIManager::instance.Get();
    if (hud == nullptr || !hud->m_objEndScreen) return {};
    for (Engine::UI::Button* button : hud->m_objEndScreen->GetComponentsInChildren<Engine::UI::Button>(true)) {
        if (const auto* rect = dynamic_cast<const Engine::UI::RectTransform*>(&button->GetTransform())) {
            return rect->WorldRect().Center();
        }
    }
    return {};
}

// Reads the catalogue afresh on every call, so it works without a running game. The first match
// wins, and an unknown address gives an empty string.
std::string HeadlessGame::Guid(const std::string& address) {
    std::vector<std::string> problems;
    const Assets::Catalog catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
    const auto found = catalog.FindAddress(address);
    return found.empty() ? std::string() : found.front()->guid;
}

std::string PourLevel(const std::string& name, int chapters, float percent, float speed) {
    const std::string mesh = HeadlessGame::Guid("Mesh/sand_fill_4");
    // Ids follow the order of creation. With two chapters, the first gets 1 to 3, the second 4 to
    // 6, the confetti objects 7 and 8, and the root 9.
    int nextId = 1;
    auto object = [&](const std::string& objectName, Json components = Json::array(), bool active = true) {
        Json o = {{"name", objectName}, {"id", nextId++}, {"components", std::move(components)}};
        if (!active) o["active"] = false;
        return o;
    };
    auto particles = [](bool looping) {
        return Json::array({{{"type", "ParticleSystem"}, {"fields", {{"m_looping", looping}, {"m_playOnAwake", false}}}}});
    };
    Json children = Json::array();
    Json list = Json::array();
    for (int i = 0; i < chapters; ++i) {
        const std::string n = std::to_string(i);
        Json sand = object("Sand" + n,
                           Json::array({{{"type", "SkinnedMeshRenderer"}, {"fields", {{"m_sharedMesh", {{"guid", mesh}}}}}},
                                        {{"type", "BlandShape"}}}),
                           false);
        Json vfx = object("Stream" + n, particles(true));
        Json percentPos = object("PercentPos" + n);
        // The entry reads the ids of the three objects, so it must be built before they are moved
        // into children below.
        list.push_back({{"m_state", "CS_POUR"},
                        {"m_percent", percent},
                        {"m_speed", speed},
                        {"m_sand", {{"ref", sand["id"]}}},
                        {"m_vfx", {{"ref", vfx["id"]}}},
                        {"m_percentPos", {{"ref", percentPos["id"]}}}});
        children.push_back(std::move(sand));
        children.push_back(std::move(vfx));
        children.push_back(std::move(percentPos));
    }
    Json confetti = object("Confetti", particles(false));
    Json big = object("ConfettiBig", particles(false), false);
    // Comes after the loop because it copies the finished chapter list and refers to the confetti
    // ids.
    Json player = {{"type", "Player"},
                   {"fields",
                    {{"m_stickSpeed", 0.4},
                     {"m_vfxConfetti", {{"ref", confetti["id"]}}},
                     {"m_vfxConfettiBig", {{"ref", big["id"]}}},
                     {"m_listChapters", list}}}};
    children.push_back(std::move(confetti));
    children.push_back(std::move(big));
    Json root = object(name, Json::array({player}));
    root["children"] = std::move(children);
    return Json{{"schema", 1}, {"kind", "prefab"}, {"root", std::move(root)}}.dump();
}

// Wraps bare events in the envelope the parser expects. If parsing fails the test is marked failed
// and null is returned, which HeadlessGame treats as no input given.
std::shared_ptr<Engine::InputBackend> Script(const Json& events) {
    std::string error;
    std::shared_ptr<Engine::InputBackend> script =
        Engine::InputScript::Parse(Json{{"schema", 1}, {"events", events}}.dump(), "test script", error);
    if (!script) ADD_FAILURE() << error;
    return script;
}

}  // namespace Scenario
