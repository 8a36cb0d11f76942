/*
 * Gives a loading scene its installed SceneContext, reached by two routes that both end in
 * Prepare. The callback handed over with LoadScene carries the extra bindings; the sceneLoading
 * hook brings none and covers loads asked of the runtime directly. Prepare leaves an installed
 * context alone, so the load's own callback has to run before the hook, or its extra bindings
 * would be dropped.
 */
#include "platform/di/SceneLoader.h"

#include "platform/di/Context.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

namespace DI {

SceneLoader::SceneLoader(Engine::Runtime& runtime, Container& parent)
    : m_runtime(runtime), m_parent(parent), m_alive(std::make_shared<bool>(true)) {
    m_runtime.GetScenes().sceneLoading.push_back([alive = std::weak_ptr<bool>(m_alive), this](Engine::Scene& scene) {
        if (!alive.expired()) Prepare(scene, {});
    });
}

SceneLoader::~SceneLoader() = default;

bool SceneLoader::LoadScene(const std::string& name, Engine::LoadSceneMode mode,
                            std::function<void(Container&)> extraBindings) {
    return m_runtime.LoadScene(name, mode,
                               [alive = std::weak_ptr<bool>(m_alive), this, extraBindings = std::move(extraBindings)](
                                   Engine::Scene& scene) {
                                   if (!alive.expired()) Prepare(scene, extraBindings);
                               });
}

void SceneLoader::Prepare(Engine::Scene& scene, const std::function<void(Container&)>& extraBindings) {
    SceneContext* context = SceneContext::Find(scene);
    if (context != nullptr && context->IsInstalled()) return;  // this load's own call came first
    if (context == nullptr) context = Engine::GameObject::Create("SceneContext", scene)->AddComponent<SceneContext>();
    // Must precede Install, which runs these bindings ahead of the scene's installers.
    if (extraBindings) context->SetExtraBindings(extraBindings);
    context->Install(m_parent);
}

}  // namespace DI
