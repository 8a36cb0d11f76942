#pragma once
// Scene loads with a scene context each. Main thread only.
//
//   DI::SceneLoader scenes(runtime, project.GetContainer());
//   scenes.LoadScene("Level", Engine::LoadSceneMode::Additive, [](DI::Container& c) { ... });

#include "platform/di/Container.h"
#include "platform/engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Runtime;
}

namespace DI {

// Gives every scene that `runtime` loads a SceneContext under `parent` (one authored in the
// scene is used, else one is added on a new root object "SceneContext"), installed once the
// scene's objects are in and before any of them wakes. `parent` must outlive those scenes.
class SceneLoader {
public:
    SceneLoader(Engine::Runtime& runtime, Container& parent);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Engine::Runtime::LoadScene (queued to the end of the frame); `extraBindings` runs in
    // the new scene's context before its installers. False, logged, for unknown scenes.
    bool LoadScene(const std::string& name, Engine::LoadSceneMode mode,
                   std::function<void(Container&)> extraBindings = {});

private:
    void Prepare(Engine::Scene& scene, const std::function<void(Container&)>& extraBindings);

    Engine::Runtime& m_runtime;
    Container& m_parent;
    std::shared_ptr<bool> m_alive;  // read by the runtime's callbacks, which may outlive us
};

}  // namespace DI
