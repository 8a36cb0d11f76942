#pragma once
// The headless game for scenario tests: the shipped content (catalogue, game scene) booted
// through the composition root, a fresh or given data folder, and either the scene's own
// levels or level templates written by the test. Everything the run traces is kept.

#include "meta/game_core/IGameState.h"
#include "shell/CompositionRoot.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/data/Trace.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/rx/Subscription.h"
#include "storage/DataModelFixture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Scenario {

using Json = Engine::Trace::Json;

// Every trace event while it lives.
class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    const std::vector<Json>& All() const { return m_events; }
    std::vector<Json> Of(const std::string& type) const;
    // The game states entered, in order (their animator state names).
    std::vector<std::string> StatesEntered() const;
    // "ad" events of one operation ("show_interstitial") and placement.
    std::vector<Json> Ads(const std::string& operation, const std::string& placement) const;

private:
    std::vector<Json> m_events;
    Engine::Trace::Listener m_previous;
};

using DataDir = StorageTesting::TempDataDir;

struct GameOptions {
    std::filesystem::path dataDir;  // required: the preference store's folder
    std::uint32_t seed = 1;
    // False: the ad service (re-bound after the default) has no interstitial to show.
    bool interstitialAvailable = true;
    std::vector<std::string> levels;  // level template texts to play; empty: the scene's list
    std::shared_ptr<Engine::InputBackend> input;
    // Runs after the install, before the boot loads anything (a config to change).
    std::function<void(DI::Container&)> beforeStart;
};

class HeadlessGame {
public:
    // Boots the game (the game scene loads in the first frame; the game core creates its first
    // level a few frames later, once it is loaded).
    explicit HeadlessGame(GameOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Frames until `done` holds after a frame, at most `maxFrames`; whether it held.
    bool RunUntil(const std::function<bool()>& done, long long maxFrames);
    // Runs until `count` levels have ended (IGameState.OnLevelEnd), at most `maxFrames`.
    bool PlayLevels(int count, long long maxFrames = 60000);
    void RunFrames(long long count) { m_runtime.RunFrames(count); }

    int LevelsEnded() const { return m_levelsEnded; }
    Engine::Runtime& Runtime() { return m_runtime; }
    std::shared_ptr<IGameState> GameState() { return Container().TryResolve<IGameState>(); }
    // The project-wide container.
    DI::Container& Container() { return m_root->Container(); }
    // Where the end screen's continue button is on screen.
    Engine::Vector2 ContinueButtonCentre() const;

    // The GUID of a catalogue asset by address ("Mesh/sand_fill_4").
    static std::string Guid(const std::string& address);

private:
    Engine::Runtime m_runtime;
    std::unique_ptr<Assets::AddressableLoader> m_loader;
    std::unique_ptr<Zarvo::Shell::CompositionRoot> m_root;
    Rx::Subscription m_levelEnds;
    int m_levelsEnded = 0;
};

// Level templates as prefab text: a Player whose chapters are all pours, each filling its own
// sand body to `percent` at `speed` percent per second.
std::string PourLevel(const std::string& name, int chapters, float percent = 100.0f, float speed = 200.0f);

// An input script: `events` is the JSON array of its events.
std::shared_ptr<Engine::InputBackend> Script(const Json& events);

}  // namespace Scenario
