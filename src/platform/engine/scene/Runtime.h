#pragma once
// The engine's state and its one frame function. One runtime is current at a time; the
// static facades (Time, Input, Random, SceneManager, PlayerPrefs, Screen...) read it.
// It owns the clock, input, hooks, routines, the update lists and the destruction queue;
// its scenes are a Scenes (Scenes.h), whose calls it also answers. Main thread only.
//
// One frame, in order (Frame() in Runtime.cpp, one commented line per step):
//   1. advance time          fixed delta in headless runs, measured otherwise
//   2. poll input            the backend's events for this frame (pause and resume included)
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
#include "platform/engine/scene/Scenes.h"
#include "platform/engine/scene/Time.h"
#include "platform/math/DateTime.h"
#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
    std::filesystem::path assetsDir;       // empty: the executable's (InstallLayout::ContentFolder)
    std::filesystem::path dataDir;         // empty: no preference store
    std::vector<std::string> buildScenes;  // build index order; empty: read assets/scenes/build.json
    DeviceState device;
    // The wall clock's time at the start (`--now`): DateTime::UtcNow() is then this plus the
    // runtime's unscaled time, until the runtime ends and the system clock is back. None:
    // the clock is left as it is.
    std::optional<DateTime> wallClockStart;
};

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
    // On a change only: the flag, the trace's "application_pause", then OnApplicationPause of
    // every enabled component (the order is at the top of Component.h). Pause and Resume
    // input events come here in the input step.
    void SetPaused(bool paused);
    // Frames advance by a fixed delta (a headless, repeatable run), not by measured time.
    bool HasFixedFrameDelta() const { return m_options.fixedFrameDelta > 0.0; }
    PreferenceStore* GetPreferences() { return m_preferences.get(); }
    // Why the data folder's store did not open (then nothing is saved); empty when it opened
    // or the run has no data folder.
    const std::string& PreferencesError() const { return m_preferencesError; }
    void SetPreferences(std::unique_ptr<PreferenceStore> store);

    void SetInputBackend(std::shared_ptr<InputBackend> backend) { m_inputBackend = std::move(backend); }
    InputBackend* GetInputBackend() const { return m_inputBackend.get(); }

    FrameHook AddHook(FrameStep step, std::function<void()> hook);

    // Scenes: what the rest of the engine asks of the runtime's Scenes, whose header holds
    // the contracts.
    Scenes& GetScenes() { return m_scenes; }
    void SetSceneSource(SceneSource source) { m_scenes.SetSceneSource(std::move(source)); }
    Scene& ActiveScene() { return m_scenes.ActiveScene(); }
    bool SetActiveScene(Scene& scene) { return m_scenes.SetActiveScene(scene); }
    Scene* FindScene(const std::string& name) { return m_scenes.FindScene(name); }
    std::vector<Scene*> LoadedScenes() { return m_scenes.LoadedScenes(); }
    std::vector<Scene*> ScenesWithPersistent() { return m_scenes.ScenesWithPersistent(); }
    const std::vector<std::string>& BuildScenes() const { return m_scenes.BuildScenes(); }
    bool LoadScene(const std::string& name, LoadSceneMode mode, BeforeWake beforeWake = {}) {
        return m_scenes.LoadScene(name, mode, std::move(beforeWake));
    }
    bool LoadScene(int buildIndex, LoadSceneMode mode) { return m_scenes.LoadScene(buildIndex, mode); }
    bool UnloadScene(const std::string& name) { return m_scenes.UnloadScene(name); }
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string& error, BeforeWake beforeWake = {}) {
        return m_scenes.LoadSceneNow(name, mode, error, std::move(beforeWake));
    }
    void DontDestroyOnLoad(GameObject& object) { m_scenes.DontDestroyOnLoad(object); }
    [[nodiscard]] Rx::Subscription OnSceneLoaded(std::function<void(Scene&)> callback) {
        return m_scenes.OnSceneLoaded(std::move(callback));
    }
    [[nodiscard]] Rx::Subscription OnSceneLoadFailed(std::function<void(const std::string&, const std::string&)> callback) {
        return m_scenes.OnSceneLoadFailed(std::move(callback));
    }
    [[nodiscard]] Rx::Subscription OnKeptAcrossLoads(std::function<void(Scene& from, Scene& kept)> callback) {
        return m_scenes.OnKeptAcrossLoads(std::move(callback));
    }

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
    friend class Scenes;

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
    void NotifyPause(bool paused);
    // Scene unloads: `roots` hear of their destruction and are freed inside the call.
    void DestroyNow(const std::vector<GameObject*>& roots);
    void RemoveHook(std::uint64_t id);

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
    std::shared_ptr<InputBackend> m_inputBackend;
    Scenes m_scenes;

    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<Component*> m_startQueue;

    std::vector<Hook> m_hooks;
    int m_hookDepth = 0;

    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<InputEvent> m_eventBuffer;
    double m_fixedAccumulator = 0.0;
    std::chrono::steady_clock::time_point m_startClock;
    std::chrono::steady_clock::time_point m_lastClock;
    bool m_destroyedSinceCompaction = false;
#if SANDART_DEV_TOOLS
    int m_walks = 0;  // lifecycle walks under way (Lifecycle::Walk): nothing is freed during one
#endif
};

}  // namespace Engine
