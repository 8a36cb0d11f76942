#pragma once
// One scene of a module: its name and whether it replaces the loaded scenes or joins them.

#include "platform/engine/scene/Scene.h"

#include <string>

struct SceneLoadingSettings {
    Engine::LoadSceneMode m_mode = Engine::LoadSceneMode::Single;
    std::string m_name;
};
