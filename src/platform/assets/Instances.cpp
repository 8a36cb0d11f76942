/*
 * Tracks placed copies together with the GUID of the template each one keeps loaded. Place takes
 * over the hold of the operation's first slot. That hold leaves again by one of two routes,
 * Release or TakeFreed, and both remove the record, so it is given back once.
 */
#include "platform/assets/Instances.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/LoadOperation.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <algorithm>

namespace Assets {

std::string Instances::Place(Detail::LoadOperation& op) {
    auto* prefab = dynamic_cast<Engine::Prefab*>(op.results.front().Get());
    // A destroyed parent reads as null, just like no parent; hadParent tells them apart, or the
    // copy would land in the active scene.
    if (op.hadParent && !op.parent) return op.what + " was not instantiated: its parent was destroyed first";
    Engine::GameObject* instance = Engine::Instantiate(prefab->Root(), op.parent.Get(), op.worldSpace);
    if (instance == nullptr) return op.what + " was not instantiated (see the log)";
    m_instances.push_back({instance, op.slots.front().guid});
    // The copy owns the hold now; left set, TakeHolds would hand it out a second time.
    op.slots.front().held = false;
    op.results.front() = instance;
    return {};
}

bool Instances::Release(Engine::GameObject* instance, Engine::Runtime* runtime) {
    auto it = std::find_if(m_instances.begin(), m_instances.end(),
                           [&](const Instance& i) { return instance != nullptr && i.object.Get() == instance; });
    if (it == m_instances.end()) return false;
    // Copied first, because erasing the record destroys its string.
    const std::string guid = it->guid;
    m_instances.erase(it);
    if (runtime != nullptr) runtime->Destroy(instance);
    m_store.ReleaseHold(guid);
    return true;
}

void Instances::TakeFreed(std::vector<std::string>& freed) {
    std::erase_if(m_instances, [&](const Instance& i) {
        if (i.object) return false;
        freed.push_back(i.guid);
        return true;
    });
}

}  // namespace Assets
