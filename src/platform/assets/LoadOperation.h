#pragma once
// The operation behind every AddressableLoader handle, with what each kind of request keeps
// on it. The loader makes it (running, or already failed when the loader is closed), the
// request that started it fills it, and the loader's frame step completes it once nothing is
// waiting. It points back to its loader weakly: a handle may outlive the loader. Main thread only.

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/assets/Catalog.h"
#include "platform/engine/scene/Scene.h"
#include "platform/object/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Assets::Detail {

class LoadOperation;

// The loader that made an operation, as the operation calls it.
class OperationOwner {
public:
    virtual ~OperationOwner() = default;
    // Gives back what `op` holds (its instance is destroyed) and stops it.
    virtual void ReleaseOperation(LoadOperation& op) = 0;
    // The operation's scene while the runtime has it loaded.
    virtual Engine::Scene* LoadedScene(const LoadOperation& op) const = 0;
};

class LoadOperation final : public Operation {
public:
    enum class Kind { Asset, Assets, Locations, Instance, Scene };

    struct Slot {
        std::string guid;
        bool held = false;  // one hold on the asset, given back on release
    };

    void Release() override;
    Engine::Scene* LoadedScene() const override;

    // The entry `key` (a GUID or an address) names, which the operation then describes; null
    // with the failure recorded. An address several entries share names the first, with a warning.
    const CatalogEntry* Locate(const Catalog& catalog, std::string_view key);
    // The GUIDs its slots hold, no longer marked held: the caller gives them back.
    std::vector<std::string> TakeHolds();
    // Lets go of its results and callbacks and forgets its holds (the loader is closing).
    void Drop();
    // Released: it holds nothing and calls nothing from now on.
    void Forget();

    std::weak_ptr<OperationOwner> owner;
    Kind kind = Kind::Asset;
    std::string what;  // the request, for messages
    long long requestFrame = 0;
    std::vector<Slot> slots;
    std::size_t waiting = 0;            // slots (or the scene file) not arrived yet
    std::vector<std::string> failures;  // reported at completion
    TypeCheck check;
    std::function<void(Engine::Object&)> perAsset;
    // Instances
    Engine::Handle<Engine::Transform> parent;
    bool hadParent = false;
    bool worldSpace = false;
    // Scenes
    const CatalogEntry* sceneEntry = nullptr;
    Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single;
    Engine::Scene* scene = nullptr;
};

}  // namespace Assets::Detail
