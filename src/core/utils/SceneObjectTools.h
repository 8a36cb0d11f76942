#pragma once
// The rendered bounds of a scene object. Main thread only.

#include "platform/math/Bounds.h"

namespace Engine {
class GameObject;
}

namespace Zarvo::Core::Utils {

class SceneObjectTools {
public:
    SceneObjectTools() = delete;

    // The world box around every renderer with a mesh of the object and its active
    // descendants, measured on the shared meshes (never a per-instance copy); renderers
    // whose box is empty are left out. Centre zero and size zero when none counts.
    static Engine::Bounds GetSceneObjectBounds(const Engine::GameObject& gameObject);
};

}  // namespace Zarvo::Core::Utils
