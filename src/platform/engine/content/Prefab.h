#pragma once
// An object template: an asset owning a dormant root GameObject (no scene, never called).
// Engine::Instantiate copies it into a scene. Main thread only.

#include "platform/engine/scene/GameObject.h"
#include "platform/object/Object.h"

#include <memory>

namespace Engine {

class Prefab : public Object {
public:
    explicit Prefab(std::unique_ptr<GameObject> root);
    ~Prefab() override;

    GameObject& Root() const { return *m_root; }  // lives as long as the prefab

private:
    std::unique_ptr<GameObject> m_root;
};

}  // namespace Engine
