/*
 * Keeps a scene's root objects as their sole owner and passes that ownership in and out when a
 * root changes scene.
 */
#include "platform/engine/scene/Scene.h"

#include "platform/engine/scene/GameObject.h"

#include <algorithm>

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

// Defined here because destroying the owned roots needs the complete GameObject type, which the
// header only declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& r : m_roots) {
        // Roots already being destroyed are left out, though RootCount() still counts them.
        if (!r->IsDestroying()) roots.push_back(r.get());
    }
    return roots;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root) { m_roots.push_back(std::move(root)); }

// Returns null, changing nothing, when the object is not a root here.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<GameObject> taken = std::move(*it);
    m_roots.erase(it);
    return taken;
}

}  // namespace Engine
