#pragma once
// Scene loading on the current runtime. Loads and unloads are queued and take effect at
// the end of the frame, after deferred destruction; the loaded scene's objects wake then.

#include "platform/engine/scene/Scene.h"

#include <string>

namespace Engine {

class SceneManager {
public:
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(const std::string& name);
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(const std::string& name);
    static int SceneCount();
    static int BuildSceneCount();
};

}  // namespace Engine
