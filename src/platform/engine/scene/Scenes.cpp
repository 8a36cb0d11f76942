/*
 * Owns the scenes, the build list and the queue of scene changes. LoadScene and UnloadScene check
 * the request and queue it; ApplyQueued, called at the end of a frame, carries it out through
 * LoadSceneNow and UnloadSceneNow. The persistent scene holds objects that outlive Single loads,
 * so it is kept out of the unloading and of the choice of active scene. Between calls there is an
 * active scene, an empty placeholder if need be.
 */
#include "platform/engine/scene/Scenes.h"

#include "platform/data/Debug.h"
#include "platform/data/JsonSyntax.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Runtime.h"

#include <nlohmann/json.hpp>


namespace Engine {

std::filesystem::path BuildList::File(const std::filesystem::path& assetsDir) {
    return assetsDir / "scenes" / "build.json";
}

// A missing file is no error: present stays false. A file that can't be read or parsed gives
// present with an error and no names. Entries that are not strings are set aside without failing
// the list, and take no index: ["A", 3, "B"] gives the names A and B, so B has build index 1.
BuildList BuildList::Read(const std::filesystem::path& assetsDir) {
    BuildList list;
    std::error_code ec;
    // With the error code, a failed check counts as a missing file and does not throw.
    if (!std::filesystem::exists(File(assetsDir), ec)) return list;
    list.present = true;
    std::string text;
    nlohmann::json json;
    if (!ReadBounded(File(assetsDir), "", kFileLimit, text, list.error) || !ParseJson(text, json, list.error)) return list;
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
        list.error = "expected an object with a \"scenes\" list of names";
        return list;
    }
    for (const auto& s : json["scenes"]) {
        if (s.is_string()) {
            list.names.push_back(s.get<std::string>());
        } else {
            list.notNames.push_back(s.dump());
        }
    }
    return list;
}

Scenes::Scenes(Runtime& runtime, const std::filesystem::path& assetsDir, std::vector<std::string> buildScenes)
    : m_runtime(runtime), m_buildScenes(std::move(buildScenes)) {
    // Names given by the caller win, and the file is then not read at all. If the file fails, the
    // list stays empty and LoadScene refuses every name.
    if (m_buildScenes.empty()) {
        BuildList list = BuildList::Read(assetsDir);
        if (!list.error.empty()) Debug::LogError("{}: {}", BuildList::File(assetsDir).string(), list.error);
        m_buildScenes = std::move(list.names);
    }
    // Until a scene is loaded, objects made in code go to an empty scene.
    m_activeScene = &CreateScene("Untitled", -1);
}

Scene& Scenes::CreateScene(const std::string& name, int buildIndex) {
    // Scenes are held by pointer, so references to them stay valid while the list grows.
    m_scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    m_scenes.back()->m_loaded = true;
    return *m_scenes.back();
}

bool Scenes::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || &scene == m_persistentScene) return false;
    m_activeScene = &scene;
    return true;
}

Scene* Scenes::FindScene(const std::string& name) {
    for (auto& s : m_scenes) {
        // An additive load can bring in a name twice; the one added first is found.
        if (s->Name() == name && s->IsLoaded()) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> Scenes::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (auto& s : m_scenes) {
        if (s->IsLoaded() && s.get() != m_persistentScene) scenes.push_back(s.get());
    }
    return scenes;
}

std::vector<Scene*> Scenes::ScenesWithPersistent() {
    std::vector<Scene*> scenes = LoadedScenes();
    if (m_persistentScene != nullptr) scenes.push_back(m_persistentScene);
    return scenes;
}

// The first match counts when a name is listed twice. With A, B, A, loading index 2 goes by the
// name A, and the scene gets build index 0.
int Scenes::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_buildScenes.size(); ++i) {
        if (m_buildScenes[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// True means only that the load is queued. It can still fail in ApplyQueued, which logs the error
// and tells the OnSceneLoadFailed listeners.
bool Scenes::LoadScene(const std::string& name, LoadSceneMode mode, BeforeWake beforeWake) {
    if (BuildIndexOf(name) < 0) {
        Debug::LogError("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    m_pendingLoads.push_back({name, mode, false, std::move(beforeWake)});
    return true;
}

bool Scenes::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildScenes.size())) {
        Debug::LogError("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                        m_buildScenes.size());
        return false;
    }
    return LoadScene(m_buildScenes[static_cast<std::size_t>(buildIndex)], mode);
}

bool Scenes::UnloadScene(const std::string& name) {
    // A scene whose load is still queued is not found yet, so it can't be unloaded in the same
    // frame.
    if (FindScene(name) == nullptr) {
        Debug::LogError("Scene '{}' can't be unloaded: it is not loaded", name);
        return false;
    }
    // Unloads share the queue with loads, so requests take effect in the order they were made. The
    // mode has no meaning for an unload.
    m_pendingLoads.push_back({name, LoadSceneMode::Additive, true, {}});
    return true;
}

void Scenes::ApplyQueued() {
    std::vector<PendingLoad> loads;
    // Callbacks run below may queue more loads. Those go into the emptied list and wait for the
    // next call, so this loop ends and its entries don't move.
    loads.swap(m_pendingLoads);
    for (const auto& load : loads) {
        std::string error;
        if (load.unload) {
            // Looked up again, because an earlier entry, such as a Single load, may have removed
            // the scene since it was queued.
            if (Scene* s = FindScene(load.name)) UnloadSceneNow(*s);
        } else if (!LoadSceneNow(load.name, load.mode, error, load.beforeWake)) {
            Debug::LogError("{}", error);
            SceneFailedList::Raise(m_sceneLoadFailed, [&](const auto& callback) { callback(load.name, error); });
        }
    }
}

// Notifies without freeing: the runtime's destructor drops its hooks after this and only then
// frees the objects.
void Scenes::NotifyEnd() {
    Lifecycle::Walk walk(m_runtime);
    for (auto& scene : m_scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            Lifecycle::MarkDestroying(*root);
            Lifecycle::NotifyDestroy(*root);
        }
    }
}

void Scenes::UnloadSceneNow(Scene& scene) {
    if (Lifecycle::RefusesFree(m_runtime, "Unloading a scene now", scene.Name())) return;
    // The objects are destroyed while their scene is still loaded and in the list.
    m_runtime.DestroyNow(scene.GetRootGameObjects());
    scene.m_loaded = false;
    if (m_activeScene == &scene) {
        m_activeScene = nullptr;
        // The first other loaded scene in list order takes over. The placeholder is made after the
        // loop, since adding to the list would invalidate the iteration.
        for (auto& s : m_scenes) {
            if (s->IsLoaded() && s.get() != m_persistentScene) {
                m_activeScene = s.get();
                break;
            }
        }
        if (m_activeScene == nullptr) m_activeScene = &CreateScene("Untitled", -1);
    }
    // Last, because this frees the scene that the parameter refers to.
    std::erase_if(m_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

bool Scenes::LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string& error, BeforeWake beforeWake) {
    if (!m_sceneSource) {
        error = "Scene '" + name + "' can't be loaded: no content loader is set";
        return false;
    }
    // Single mode unloads the other scenes, which frees their objects.
    if (mode == LoadSceneMode::Single && Lifecycle::RefusesFree(m_runtime, "Loading a scene now in Single mode", name)) {
        error = "Scene '" + name + "' can't be loaded in Single mode during a walk of the lifecycle lists";
        return false;
    }
    // Load into a scene that is not yet live, so nothing wakes until the whole file is in.
    auto scene = std::make_unique<Scene>(name, BuildIndexOf(name));
    // Nothing has been unloaded yet, so a failed Single load leaves the current scenes in place.
    if (!m_sceneSource(name, *scene, error)) return false;

    if (mode == LoadSceneMode::Single) {
        // Unloading erases from m_scenes, so the loop needs its own list. With A active and B
        // loaded, unloading A makes B active, and unloading B makes a placeholder.
        std::vector<Scene*> old;
        for (auto& s : m_scenes) {
            if (s.get() != m_persistentScene) old.push_back(s.get());
        }
        for (Scene* s : old) UnloadSceneNow(*s);
        // UnloadSceneNow may have made a placeholder scene; drop it, the new scene takes over.
        std::erase_if(m_scenes, [&](const std::unique_ptr<Scene>& s) {
            return s.get() != m_persistentScene && s->RootCount() == 0 && s->Name() == "Untitled";
        });
    }
    Scene& added = *scene;
    m_scenes.push_back(std::move(scene));
    added.m_loaded = true;
    // In Single mode the active pointer may still refer to the placeholder just dropped, so it
    // must be set before any callback runs. An additive load leaves the active scene as it was.
    if (mode == LoadSceneMode::Single || m_activeScene == nullptr) m_activeScene = &added;
    if (beforeWake) beforeWake(added);
    // Runs on a copy, so a preparer may change the list. The preparers and beforeWake see the
    // complete scene before its roots are refreshed, and the loaded listeners hear of it after.
    auto preparers = sceneLoading;
    for (auto& prepare : preparers) prepare(added);
    for (GameObject* root : added.GetRootGameObjects()) Lifecycle::Refresh(*root);
    Trace::Write("scene_loaded", {{"scene", name}, {"mode", mode == LoadSceneMode::Single ? "single" : "additive"}});
    SceneLoadedList::Raise(m_sceneLoaded, [&added](const auto& callback) { callback(added); });
    return true;
}

Rx::Subscription Scenes::OnSceneLoaded(std::function<void(Scene&)> callback) {
    return SceneLoadedList::Add(m_sceneLoaded, std::move(callback));
}

Rx::Subscription Scenes::OnKeptAcrossLoads(std::function<void(Scene&, Scene&)> callback) {
    return KeptList::Add(m_kept, std::move(callback));
}

Rx::Subscription Scenes::OnSceneLoadFailed(std::function<void(const std::string&, const std::string&)> callback) {
    return SceneFailedList::Add(m_sceneLoadFailed, std::move(callback));
}

void Scenes::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: {}", object.Path());
        return;
    }
    if (object.m_scene == nullptr) return;
    if (m_persistentScene == nullptr) {
        m_persistentScene = &CreateScene("DontDestroyOnLoad", -1);
    }
    // Already kept: a repeated call moves nothing and tells no listener.
    if (object.m_scene == m_persistentScene) return;
    Scene& from = *object.m_scene;
    // Listeners are told before the move, while the object still belongs to the scene it leaves.
    KeptList::Raise(m_kept, [&](const auto& callback) { callback(from, *m_persistentScene); });
    // Ownership passes from one scene to the other, so the object itself stays at its address and
    // pointers to it remain valid.
    std::unique_ptr<GameObject> moved = object.m_scene->TakeRoot(&object);
    m_persistentScene->AddRoot(std::move(moved));
    object.SetSceneRecursive(m_persistentScene);
}

void DontDestroyOnLoad(GameObject& object) { Runtime::Current().DontDestroyOnLoad(object); }

}  // namespace Engine
