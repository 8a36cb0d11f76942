#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"

#include "platform/data/Debug.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace Engine {
namespace {

std::vector<Runtime*>& RuntimeStack() {
    static std::vector<Runtime*> stack;
    return stack;
}

std::vector<void (*)()>& RunResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

FrameHook& FrameHook::operator=(FrameHook&& other) noexcept {
    if (this != &other) {
        Reset();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void FrameHook::Reset() {
    if (m_id != 0 && Runtime::HasCurrent()) Runtime::Current().RemoveHook(m_id);
    m_id = 0;
}

Runtime::Runtime(RuntimeOptions options) : m_options(std::move(options)), m_random(m_options.seed) {
    // Global values (shader globals) belong to a run, like everything else here.
    for (void (*reset)() : RunResets()) reset();
    m_device = m_options.device;
    if (m_options.assetsDir.empty()) m_options.assetsDir = SANDART_ASSETS_DIR;
    m_device.assetsPath = m_options.assetsDir;
    m_device.dataPath = m_options.dataDir;
    if (m_options.buildScenes.empty()) {
        BuildList list = BuildList::Read(m_options.assetsDir);
        if (!list.error.empty()) Debug::LogError("{}: {}", BuildList::File(m_options.assetsDir).string(), list.error);
        m_buildScenes = std::move(list.names);
    } else {
        m_buildScenes = m_options.buildScenes;
    }
    m_startClock = m_lastClock = std::chrono::steady_clock::now();
    RuntimeStack().push_back(this);
    Trace::SetClock([this](long long& frame, double& time) {
        frame = m_time.frameCount;
        time = m_time.time;
    });

    if (!m_options.dataDir.empty()) {
        std::string error;
        m_preferences = PreferenceStore::Open(m_options.dataDir, error);
        if (!m_preferences) {
            m_preferencesError = error;
            Debug::LogError("Progress and preferences are not saved this run: {}", error);
        }
    }

    // Until a scene is loaded, objects made in code go to an empty scene.
    Scene& initial = CreateScene("Untitled", -1);
    m_activeScene = &initial;
}

Runtime::~Runtime() {
    // Components hear of the end like any destruction, so they can let go of what they hold.
    for (auto& scene : m_scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            Lifecycle::MarkDestroying(*root);
            Lifecycle::NotifyDestroy(*root);
        }
    }
    // A hook's function may own FrameHooks that unregister as they die; let them find an empty list.
    std::vector<Hook> hooks;
    hooks.swap(m_hooks);
    hooks.clear();
    m_scenes.clear();
    if (m_preferences) m_preferences->Flush();
    m_preferences.reset();
    auto& stack = RuntimeStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (stack.empty()) {
        Trace::SetClock(nullptr);
    } else {
        Runtime* previous = stack.back();
        Trace::SetClock([previous](long long& frame, double& time) {
            frame = previous->m_time.frameCount;
            time = previous->m_time.time;
        });
    }
}

std::filesystem::path BuildList::File(const std::filesystem::path& assetsDir) {
    return assetsDir / "scenes" / "build.json";
}

BuildList BuildList::Read(const std::filesystem::path& assetsDir) {
    BuildList list;
    std::ifstream in(File(assetsDir));
    if (!in) return list;
    list.present = true;
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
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

Runtime& Runtime::Current() { return *RuntimeStack().back(); }

bool Runtime::HasCurrent() { return !RuntimeStack().empty(); }

bool Runtime::AddRunReset(void (*reset)()) {
    RunResets().push_back(reset);
    return true;
}

void Runtime::SetPreferences(std::unique_ptr<PreferenceStore> store) { m_preferences = std::move(store); }

void Runtime::Frame() {
    AdvanceTime();                          // 1. scaled and real time for this frame
    PollInput();                            // 2. this frame's pointer and key events
    RunHooks(FrameStep::AfterInput);        // 3. background work completes on the main thread
    StartPending();                         // 4. Start() before anything else calls the component
    FixedSteps();                           // 5. physics-rate updates, as many as the time owes
    CallUpdaters(m_updaters, &Component::Update);  // 6. per-frame behaviour
    m_routines.ResumeWaiting(m_time.frameCount, m_time.time, m_time.realtime);  // 7. routines see this frame's updates
    CallUpdaters(m_lateUpdaters, &Component::LateUpdate);  // 8. followers (cameras) after movers
    RunHooks(FrameStep::Animation);         // 9. animators evaluate after behaviour set their parameters
    RunHooks(FrameStep::Tween);             // 10. tweens and frame timers
    RunHooks(FrameStep::Render);            // 11. draw what the frame settled on
    EndFrame();                             // 12. end-of-frame waits, then destruction, so nothing above saw a freed object
}

void Runtime::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) Frame();
}

void Runtime::AdvanceTime() {
    double unscaled = m_options.fixedFrameDelta;
    auto now = std::chrono::steady_clock::now();
    if (unscaled <= 0.0) {
        unscaled = std::chrono::duration<double>(now - m_lastClock).count();
        m_time.realtime = std::chrono::duration<double>(now - m_startClock).count();
    } else {
        m_time.realtime += unscaled;
    }
    m_lastClock = now;
    unscaled = std::min(unscaled, static_cast<double>(m_time.maximumDeltaTime));
    m_time.frameCount += 1;
    m_time.unscaledDeltaTime = static_cast<float>(unscaled);
    m_time.deltaTime = static_cast<float>(unscaled * m_time.timeScale);
    m_time.unscaledTime += unscaled;
    m_time.time += unscaled * m_time.timeScale;
}

void Runtime::PollInput() {
    m_input.BeginFrame();
    if (!m_inputBackend) return;
    m_eventBuffer.clear();
    m_inputBackend->Poll(m_time.frameCount, m_time.realtime, m_eventBuffer);
    for (const auto& e : m_eventBuffer) m_input.Apply(e);
    if (m_input.QuitRequested()) m_device.quitRequested = true;
}

void Runtime::FixedSteps() {
    m_fixedAccumulator += m_time.deltaTime;
    const float frameDelta = m_time.deltaTime;
    // A small tolerance keeps 0.02 s steps from slipping on float rounding of the frame time.
    while (m_time.fixedDeltaTime > 0.0f && m_fixedAccumulator + 1e-7 >= m_time.fixedDeltaTime) {
        m_fixedAccumulator -= m_time.fixedDeltaTime;
        m_time.fixedTime += m_time.fixedDeltaTime;
        m_time.inFixedStep = true;
        m_time.deltaTime = m_time.fixedDeltaTime;
        CallUpdaters(m_fixedUpdaters, &Component::FixedUpdate);
        RunHooks(FrameStep::FixedStep);
        m_time.inFixedStep = false;
        m_time.deltaTime = frameDelta;
    }
}

FrameHook Runtime::AddHook(FrameStep step, std::function<void()> hook) {
    // Ids are unique across runtimes, so a hook outliving its runtime never removes another's.
    static std::uint64_t nextId = 1;
    std::uint64_t id = nextId++;
    m_hooks.push_back({id, step, std::make_shared<std::function<void()>>(std::move(hook)), false});
    return FrameHook(id);
}

void Runtime::RemoveHook(std::uint64_t id) {
    for (auto& h : m_hooks) {
        if (h.id == id) h.removed = true;
    }
    if (m_hookDepth == 0) std::erase_if(m_hooks, [](const Hook& h) { return h.removed; });
}

void Runtime::RunHooks(FrameStep step) {
    ++m_hookDepth;
    const std::size_t count = m_hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_hooks[i].step != step || m_hooks[i].removed) continue;
        auto fn = m_hooks[i].fn;  // the hook may add hooks and move the list
        (*fn)();
    }
    --m_hookDepth;
    if (m_hookDepth == 0) std::erase_if(m_hooks, [](const Hook& h) { return h.removed; });
}

void Runtime::EndFrame() {
    m_routines.ResumeEndOfFrame(m_time.frameCount);
    RunHooks(FrameStep::EndOfFrame);
    DestroyDue();      // delayed destroys whose time has come join this frame's destruction
    FlushDestroyed();  // OnDisable, OnDestroy, then the objects are freed
    ApplySceneLoads();
}

Scene& Runtime::CreateScene(const std::string& name, int buildIndex) {
    m_scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    m_scenes.back()->m_loaded = true;
    return *m_scenes.back();
}

Scene& Runtime::ActiveScene() { return *m_activeScene; }

bool Runtime::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || &scene == m_persistentScene) return false;
    m_activeScene = &scene;
    return true;
}

Scene* Runtime::FindScene(const std::string& name) {
    for (auto& s : m_scenes) {
        if (s->Name() == name && s->IsLoaded()) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> Runtime::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (auto& s : m_scenes) {
        if (s->IsLoaded() && s.get() != m_persistentScene) scenes.push_back(s.get());
    }
    return scenes;
}

std::vector<Scene*> Runtime::ScenesWithPersistent() {
    std::vector<Scene*> scenes = LoadedScenes();
    if (m_persistentScene != nullptr) scenes.push_back(m_persistentScene);
    return scenes;
}

int Runtime::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_buildScenes.size(); ++i) {
        if (m_buildScenes[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool Runtime::LoadScene(const std::string& name, LoadSceneMode mode, BeforeWake beforeWake) {
    if (BuildIndexOf(name) < 0) {
        Debug::LogError("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    m_pendingLoads.push_back({name, mode, false, std::move(beforeWake)});
    return true;
}

bool Runtime::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildScenes.size())) {
        Debug::LogError("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
                        m_buildScenes.size());
        return false;
    }
    return LoadScene(m_buildScenes[static_cast<std::size_t>(buildIndex)], mode);
}

bool Runtime::UnloadScene(const std::string& name) {
    if (FindScene(name) == nullptr) {
        Debug::LogError("Scene '{}' can't be unloaded: it is not loaded", name);
        return false;
    }
    m_pendingLoads.push_back({name, LoadSceneMode::Additive, true, {}});
    return true;
}

void Runtime::ApplySceneLoads() {
    std::vector<PendingLoad> loads;
    loads.swap(m_pendingLoads);
    for (const auto& load : loads) {
        std::string error;
        if (load.unload) {
            if (Scene* s = FindScene(load.name)) UnloadSceneNow(*s);
        } else if (!LoadSceneNow(load.name, load.mode, error, load.beforeWake)) {
            Debug::LogError("{}", error);
            SceneFailedList::Raise(m_sceneLoadFailed, [&](const auto& callback) { callback(load.name, error); });
        }
    }
}

void Runtime::UnloadSceneNow(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        Lifecycle::MarkDestroying(*root);
        m_destroyObjects.push_back(root);
    }
    FlushDestroyed();
    scene.m_loaded = false;
    if (m_activeScene == &scene) {
        m_activeScene = nullptr;
        for (auto& s : m_scenes) {
            if (s->IsLoaded() && s.get() != m_persistentScene) {
                m_activeScene = s.get();
                break;
            }
        }
        if (m_activeScene == nullptr) m_activeScene = &CreateScene("Untitled", -1);
    }
    std::erase_if(m_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

bool Runtime::LoadSceneNow(const std::string& name, LoadSceneMode mode, std::string& error, BeforeWake beforeWake) {
    if (!m_sceneSource) {
        error = "Scene '" + name + "' can't be loaded: no content loader is set";
        return false;
    }
    // Load into a scene that is not yet live, so nothing wakes until the whole file is in.
    auto scene = std::make_unique<Scene>(name, BuildIndexOf(name));
    if (!m_sceneSource(name, *scene, error)) return false;

    if (mode == LoadSceneMode::Single) {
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
    if (mode == LoadSceneMode::Single || m_activeScene == nullptr) m_activeScene = &added;
    if (beforeWake) beforeWake(added);
    auto preparers = sceneLoading;
    for (auto& prepare : preparers) prepare(added);
    for (GameObject* root : added.GetRootGameObjects()) Lifecycle::Refresh(*root);
    Trace::Write("scene_loaded", {{"scene", name}, {"mode", mode == LoadSceneMode::Single ? "single" : "additive"}});
    SceneLoadedList::Raise(m_sceneLoaded, [&added](const auto& callback) { callback(added); });
    return true;
}

Rx::Subscription Runtime::OnSceneLoaded(std::function<void(Scene&)> callback) {
    return SceneLoadedList::Add(m_sceneLoaded, std::move(callback));
}

Rx::Subscription Runtime::OnKeptAcrossLoads(std::function<void(Scene&, Scene&)> callback) {
    return KeptList::Add(m_kept, std::move(callback));
}

Rx::Subscription Runtime::OnSceneLoadFailed(std::function<void(const std::string&, const std::string&)> callback) {
    return SceneFailedList::Add(m_sceneLoadFailed, std::move(callback));
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: {}", object.Path());
        return;
    }
    if (object.m_scene == nullptr) return;
    if (m_persistentScene == nullptr) {
        m_persistentScene = &CreateScene("DontDestroyOnLoad", -1);
    }
    if (object.m_scene == m_persistentScene) return;
    Scene& from = *object.m_scene;
    KeptList::Raise(m_kept, [&](const auto& callback) { callback(from, *m_persistentScene); });
    std::unique_ptr<GameObject> moved = object.m_scene->TakeRoot(&object);
    m_persistentScene->AddRoot(std::move(moved));
    object.SetSceneRecursive(m_persistentScene);
}

void Destroy(Object* object, float delay) { Runtime::Current().Destroy(object, delay); }

void DontDestroyOnLoad(GameObject& object) { Runtime::Current().DontDestroyOnLoad(object); }

}  // namespace Engine
