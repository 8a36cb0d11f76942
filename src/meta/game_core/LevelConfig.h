#pragma once
// Base of the configuration data a level may be given by the level loader.

#include "platform/engine/scene/ScriptableObject.h"

class LevelConfig : public Engine::ScriptableObject {
public:
    LevelConfig() = default;
};
