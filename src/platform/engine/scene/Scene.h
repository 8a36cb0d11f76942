#pragma once
// A loaded scene: a name, its build index, and the root objects it owns.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; }  // -1 for scenes outside the build list
    bool IsLoaded() const { return m_loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t RootCount() const { return m_roots.size(); }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scenes;
    friend class Lifecycle;

    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);

    std::string m_name;
    int m_buildIndex;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace Engine
