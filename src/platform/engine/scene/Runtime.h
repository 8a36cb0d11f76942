#pragma once
// The engine's state and its one frame function. One runtime is current at a time; the
// static facades (Time, Input, Random, SceneManager, PlayerPrefs, Screen...) read it.
// Main thread only.
//
// One frame, in order (Frame() in Runtime.cpp, one commented line per step):
//   1. advance time          fixed delta in headless runs, measured otherwise
//   2. poll input            the backend's events for this frame
//   3. AfterInput hooks      main-thread completions of background work
//   4. start                 Start() of every component enabled since the last start step
//   5. fixed steps           FixedUpdate, then FixedStep hooks (physics), per accumulated step
//   6. update                Update()
//   7. routines              next-frame, timed and wait-until routines
//   8. late update           LateUpdate()
//   9. Animation hooks       animators and their state behaviours
//  10. Tween hooks           tweens and frame timers
//  11. Render hooks          drawing
//  12. end of frame          end-of-frame routines, EndOfFrame hooks, due delayed
//                            destroys, deferred destruction, queued scene loads

#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/RoutineScheduler.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Time.h"
#include "platform/object/Object.h"
#include "platform/rx/CallbackList.h"
#include "platform/rx/Subscription.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Object;
class PreferenceStore;

enum class FrameStep { AfterInput, FixedStep, Animation, Tween, Render, EndOfFrame, Count };

// A registered frame hook; removes itself when destroyed. Move-only.
class [[nodiscard]] FrameHook {
public:
    FrameHook() = default;
    FrameHook(FrameHook&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    FrameHook& operator=(FrameHook&& other) noexcept;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() { Reset(); }
    void Reset();

private:
    friend class Runtime;
    explicit FrameHook(std::uint64_t id) : m_id(id) {}
    std::uint64_t m_id = 0;
};

struct RuntimeOptions {
    double fixedFrameDelta = 1.0 / 60.0;  // 0: measure real time between frames
    std::uint32_t seed = 0;
    std::filesystem::path assetsDir;       // empty: the built-in content folder
    std::filesystem::path dataDir;         // empty: no preference store
    std::vector<std::string> buildScenes;  // build index order; empty: read assets/scenes/build.json
    DeviceState device;
};

// <assets>/scenes/build.json: the scenes in build index order.
struct BuildList {
    static std::filesystem::path File(const std::filesystem::path& assetsDir);
    // A missing file is an empty list without an error; `error` (without the file's name)
    // says when the file is not an object with a "scenes" list.
    static BuildList Read(const std::filesystem::path& assetsDir);

    std::vector<std::string> names;
    std::vector<std::string> notNames;  // entries that are not strings, as JSON text
    bool present = false;
    std::string error;
};

// Loads a scene's objects into a fresh scene; provided by the content loader.
using SceneSource = std::function<bool(const std::string& name, Scene& into, std::string& error)>;
// Called with a scene whose objects are in, before any of them wakes.
using BeforeWake = std::function<void(Scene&)>;

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();
    // Process-wide state that belongs to one run (the shader globals) registers its reset
    // here, from a static initialiser; every new runtime calls each reset before anything else.
    static bool AddRunReset(void (*reset)());

    void Frame();
    void RunFrames(long long count);

    TimeState& GetTime() { return m_time; }
    InputState& GetInput() { return m_input; }
    RandomGenerator& GetRandom() { return m_random; }
    RoutineScheduler& GetRoutines() { return m_routines; }
    DeviceState& GetDevice() { return m_device; }
    // Frames advance by a fixed delta (a headless, repeatable run), not by measured time.
    bool HasFixedFrameDelta() const { return m_options.fixedFrameDelta > 0.0; }
    PreferenceStore* GetPreferences() { return m_preferences.get(); }
    // Why the data folder's store did not open (then nothing is saved); empty when it opened
    // or the run has no data folder.
    const std::string& PreferencesError() const { return m_preferencesError; }
    void SetPreferences(std::unique_ptr<PreferenceStore> store);

    void SetInputBackend(std::shared_ptr<InputBackend> backend) { m_inputBackend = std::move(backend); }
    InputBackend* GetInputBackend() const { return m_inputBackend.get(); }
    void SetSceneSource(SceneSource source) { m_sceneSource = std::move(source); }

    FrameHook AddHook(FrameStep step, std::function<void()> hook);

    // Scenes
    Scene& ActiveScene();
    bool SetActiveScene(Scene& scene);
    Scene* FindScene(const std::string& name);
    std::vector<Scene*> LoadedScenes();
    // The loaded scenes, then the scene of the objects kept across loads (when there is one):
    // what the UI lays out, draws and hits.
    std::vector<Scene*> ScenesWithPersistent();
    const std::vector<std::string>& BuildScenes() const { return m_buildScenes; }
    // Queued; takes effect at the end of the current frame. False (with a logged error) for unknown scenes.
    // `beforeWake` runs for this load only, before the sceneLoading callbacks.
    bool LoadScene(const std::string& name, LoadSceneMode mode, BeforeWake beforeWake = {});
    bool LoadScene(int buildIndex, LoadSceneMode mode);
    bool UnloadScene(const std::string& name);
    // Loads at once, outside the frame (start-up, tests). False with a reason on failure.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string& error, BeforeWake beforeWake = {});
    void DontDestroyOnLoad(GameObject& object);
    // Called in each scene load once the scene is live and its objects are in, before any of
    // them wakes (scene contexts install and inject here). Objects made in it wake at once.
    std::vector<BeforeWake> sceneLoading;
    // Calls `callback` after each scene load, the scene loaded and its objects awake, until the
    // subscription ends (one may end its own during the call).
    [[nodiscard]] Rx::Subscription OnSceneLoaded(std::function<void(Scene&)> callback);
    // Calls `callback` with the scene's name and the reason when a queued load fails.
    [[nodiscard]] Rx::Subscription OnSceneLoadFailed(std::function<void(const std::string&, const std::string&)> callback);
    // Calls `callback` with the scene a root object leaves for the scene kept across loads
    // (DontDestroyOnLoad), and the kept scene, before the move: what the scene holds for its
    // objects (assets) must now live as long as the kept scene.
    [[nodiscard]] Rx::Subscription OnKeptAcrossLoads(std::function<void(Scene& from, Scene& kept)> callback);

    // Destruction is deferred to the end of the frame (after `delay` seconds of scaled time
    // when given). Defined in Lifecycle.cpp.
    void Destroy(Object* object, float delay = 0.0f);

    // Components called every frame (tests, benchmarks).
    std::size_t UpdaterCount() const { return m_updaters.size(); }

private:
    friend class Lifecycle;
    friend class FrameHook;
    friend class GameObject;
    friend class Component;

    struct Hook {
        std::uint64_t id;
        FrameStep step;
        std::shared_ptr<std::function<void()>> fn;  // shared, so a call survives the list moving
        bool removed;
    };
    struct DelayedDestroy {
        double dueTime;
        std::shared_ptr<ObjectAnchor> target;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        bool unload;
        BeforeWake beforeWake;
    };

    void AdvanceTime();
    void PollInput();
    void RunHooks(FrameStep step);
    void FixedSteps();
    void EndFrame();
    // The lifecycle steps, defined in Lifecycle.cpp with the rest of the lifecycle.
    void StartPending();
    void CallUpdaters(std::vector<Component*>& list, void (Component::*callback)());
    void DestroyDue();
    void FlushDestroyed();
    void ApplySceneLoads();
    void RemoveHook(std::uint64_t id);
    Scene& CreateScene(const std::string& name, int buildIndex);
    void UnloadSceneNow(Scene& scene);
    int BuildIndexOf(const std::string& name) const;

    // Called by Lifecycle when a component wakes: it joins the lists its class needs
    // (defined in Lifecycle.cpp).
    void Register(Component& component);
    void QueueStart(Component& component) { m_startQueue.push_back(&component); }

    RuntimeOptions m_options;
    TimeState m_time;
    InputState m_input;
    RandomGenerator m_random;
    RoutineScheduler m_routines;
    DeviceState m_device;
    std::unique_ptr<PreferenceStore> m_preferences;
    std::string m_preferencesError;
    using SceneLoadedList = Rx::CallbackList<std::function<void(Scene&)>>;
    std::shared_ptr<SceneLoadedList> m_sceneLoaded = std::make_shared<SceneLoadedList>();
    using SceneFailedList = Rx::CallbackList<std::function<void(const std::string&, const std::string&)>>;
    std::shared_ptr<SceneFailedList> m_sceneLoadFailed = std::make_shared<SceneFailedList>();
    using KeptList = Rx::CallbackList<std::function<void(Scene&, Scene&)>>;
    std::shared_ptr<KeptList> m_kept = std::make_shared<KeptList>();
    std::shared_ptr<InputBackend> m_inputBackend;
    SceneSource m_sceneSource;
    std::vector<std::string> m_buildScenes;

    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    Scene* m_persistentScene = nullptr;  // objects that survive scene loads

    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<Component*> m_startQueue;

    std::vector<Hook> m_hooks;
    int m_hookDepth = 0;

    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<InputEvent> m_eventBuffer;
    double m_fixedAccumulator = 0.0;
    std::chrono::steady_clock::time_point m_startClock;
    std::chrono::steady_clock::time_point m_lastClock;
    bool m_destroyedSinceCompaction = false;
};

}  // namespace Engine
