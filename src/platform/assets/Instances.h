#pragma once
// The copies InstantiateAsync makes. A copy holds its template from the moment it is placed
// until it is freed (seen by TakeFreed, in the loader's next frame step) or released through
// the loader. Main thread only.

#include "platform/object/Object.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Assets {

class AssetStore;

namespace Detail {
class LoadOperation;
}

class Instances {
public:
    // `store` must outlive the instances.
    explicit Instances(AssetStore& store) : m_store(store) {}

    // Copies the operation's loaded template under its parent (none: the active scene) and
    // makes the copy its result; the template's hold passes from the operation to the copy.
    // Empty, or why there is no copy.
    std::string Place(Detail::LoadOperation& op);
    // Destroys the copy (when a runtime is given) and gives back its template's hold. False,
    // doing nothing, for an object that is no copy made here.
    bool Release(Engine::GameObject* instance, Engine::Runtime* runtime);
    // Forgets the copies that are gone and adds their templates to `freed`, for the caller to give back.
    void TakeFreed(std::vector<std::string>& freed);
    // Forgets every copy (the loader is closing and frees the templates itself).
    void Clear() { m_instances.clear(); }

private:
    struct Instance {
        Engine::Handle<Engine::GameObject> object;
        std::string guid;
    };

    AssetStore& m_store;
    std::vector<Instance> m_instances;
};

}  // namespace Assets
