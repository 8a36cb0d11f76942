/*
 * Forwards static scene calls to whichever runtime is current at the time of the call, keeping no
 * state of its own, so a runtime must exist first.
 */
#include "platform/engine/scene/SceneManager.h"

#include "platform/engine/scene/Runtime.h"

namespace Engine {

// True means the load was queued for the end of the frame; the active scene has not changed yet.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return Runtime::Current().LoadScene(name, mode); }
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return Runtime::Current().LoadScene(buildIndex, mode); }
bool SceneManager::UnloadScene(const std::string& name) { return Runtime::Current().UnloadScene(name); }
Scene& SceneManager::GetActiveScene() { return Runtime::Current().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene& scene) { return Runtime::Current().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(const std::string& name) { return Runtime::Current().FindScene(name); }
// Leaves out the scene of objects kept across loads.
int SceneManager::SceneCount() { return static_cast<int>(Runtime::Current().LoadedScenes().size()); }
int SceneManager::BuildSceneCount() { return static_cast<int>(Runtime::Current().BuildScenes().size()); }

}  // namespace Engine
