#pragma once
// The runtime's scenes: it owns every loaded scene, knows the active one and the scene that
// keeps objects across loads (DontDestroyOnLoad), holds the build list and the loads queued
// for the end of the frame. One per runtime, made and owned by it (Runtime::GetScenes());
// main thread only.
//
//   LoadScene, UnloadScene  valid any time: queued, applied in the end-of-frame step after
//                           deferred destruction, in the order asked
//   LoadSceneNow            outside the frame (start-up, tests) or from a frame hook (the
//                           asset loader's); the scene's objects wake inside the call
//   ActiveScene             always a loaded scene: "Untitled" (empty) when nothing else is
//   Scene pointers          valid until that scene unloads; LoadedScenes() lists the live ones
//   callbacks               run inside the load (or the move) that raises them, in the order
//                           they subscribed

#include "platform/data/BoundedRead.h"
#include "platform/engine/scene/Scene.h"
#include "platform/rx/CallbackList.h"
#include "platform/rx/Subscription.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Runtime;

// <assets>/scenes/build.json: the scenes in build index order.
struct BuildList {
    // A list names a few dozen scenes at most.
    static constexpr FileLimit kFileLimit{std::size_t{1} << 20, "a build list"};

    static std::filesystem::path File(const std::filesystem::path& assetsDir);
    // A missing file is an empty list without an error; `error` (without the file's name)
    // says when the file can't be read or is not an object with a "scenes" list.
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

class Scenes {
public:
    // The build list is `buildScenes`, or when that is empty <assetsDir>/scenes/build.json
    // (a bad file is logged and lists nothing). Starts with one empty scene, "Untitled".
    Scenes(Runtime& runtime, const std::filesystem::path& assetsDir, std::vector<std::string> buildScenes);
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    void SetSceneSource(SceneSource source) { m_sceneSource = std::move(source); }

    Scene& ActiveScene() { return *m_activeScene; }
    // False for a scene that is not loaded and for the scene kept across loads.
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

private:
    friend class Runtime;

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        bool unload;
        BeforeWake beforeWake;
    };

    // The runtime's end-of-frame step: the queued loads and unloads, in order.
    void ApplyQueued();
    // The runtime's end: every component hears of its destruction; nothing is freed yet.
    void NotifyEnd();
    // Frees every scene and its objects.
    void FreeAll() { m_scenes.clear(); }

    Scene& CreateScene(const std::string& name, int buildIndex);
    void UnloadSceneNow(Scene& scene);
    int BuildIndexOf(const std::string& name) const;

    Runtime& m_runtime;
    SceneSource m_sceneSource;
    std::vector<std::string> m_buildScenes;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    Scene* m_persistentScene = nullptr;  // objects that survive scene loads
    std::vector<PendingLoad> m_pendingLoads;

    using SceneLoadedList = Rx::CallbackList<std::function<void(Scene&)>>;
    std::shared_ptr<SceneLoadedList> m_sceneLoaded = std::make_shared<SceneLoadedList>();
    using SceneFailedList = Rx::CallbackList<std::function<void(const std::string&, const std::string&)>>;
    std::shared_ptr<SceneFailedList> m_sceneLoadFailed = std::make_shared<SceneFailedList>();
    using KeptList = Rx::CallbackList<std::function<void(Scene&, Scene&)>>;
    std::shared_ptr<KeptList> m_kept = std::make_shared<KeptList>();
};

}  // namespace Engine
