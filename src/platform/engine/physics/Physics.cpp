/*
 * Keeps the list of enabled colliders and runs ray queries over it by testing them one after
 * another. Join and Leave, called from Collider's OnEnable and OnDisable, maintain the list, and
 * each entry remembers the runtime that was current when it joined. Raycast and RaycastAll share
 * ForEachCandidate, which filters by runtime, layer and trigger setting before the shape test.
 * LayerMask builds the layer bits that the filter reads.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <algorithm>

namespace Engine {
namespace {

// A collider joins while a runtime is current; queries see only the current runtime's
// colliders, so a runtime made inside another does not see the outer one's scene.
struct LiveCollider {
    Collider* collider;
    Runtime* runtime;
};

// Built on first use, so it does not depend on static initialisation order. Entries are raw
// pointers: a collider must Leave before it is destroyed.
std::vector<LiveCollider>& Live() {
    static std::vector<LiveCollider> live;
    return live;
}

bool Queryable(const Collider& c, int layerMask, QueryTriggerInteraction triggers) {
    if (c.IsDestroying()) return false;
    if (triggers == QueryTriggerInteraction::Ignore && c.IsTrigger()) return false;
    const int layer = c.GetGameObject().Layer();
    // The range check comes first because shifting an int by a negative count or by 32 is
    // undefined. Layer 5 tests bit value 32.
    if (layer < 0 || layer >= 32 || (layerMask & (1 << layer)) == 0) return false;
    return true;
}

// Calls visit(collider) for each collider the query may hit, in joining order.
template <class Visit>
void ForEachCandidate(int layerMask, QueryTriggerInteraction triggers, Visit visit) {
    if (!Runtime::HasCurrent()) return;
    const Runtime* current = &Runtime::Current();
    // visit must not enable or disable colliders: Join or Leave would change the vector during
    // this loop and invalidate its iterators.
    for (const LiveCollider& entry : Live()) {
        if (entry.runtime == current && Queryable(*entry.collider, layerMask, triggers)) visit(*entry.collider);
    }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    bool found = false;
    RaycastHit candidate;
    ForEachCandidate(layerMask, triggers, [&](Collider& c) {
        // Each later candidate must come strictly nearer, so ties go to the earlier collider.
        if (c.Raycast(ray, candidate, maxDistance) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    });
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RaycastHit candidate;
    ForEachCandidate(layerMask, triggers, [&](Collider& c) {
        if (c.Raycast(ray, candidate, maxDistance)) hits.push_back(candidate);
    });
    // Stable, so hits at equal distance stay in joining order, matching the tie rule in Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::LiveColliders() {
    std::vector<Collider*> out;
    // Without a runtime this is null, which no entry matches, so the result is empty. Layers,
    // triggers and pending destruction are not filtered here.
    const Runtime* current = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    for (const LiveCollider& entry : Live()) {
        if (entry.runtime == current) out.push_back(entry.collider);
    }
    return out;
}

// Needs a current runtime and does not look for an existing entry, so calls must pair with Leave.
void Physics::Join(Collider& collider) { Live().push_back({&collider, &Runtime::Current()}); }

void Physics::Leave(Collider& collider) {
    // Matches on the collider alone, so leaving works even when a different runtime is current.
    std::erase_if(Live(), [&](const LiveCollider& entry) { return entry.collider == &collider; });
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        // Unknown names add nothing, and a mask of 0 matches no collider. Layers 2 and 5 give 4 +
        // 32 = 36.
        if (const int layer = Layers::NameToLayer(name); layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

std::string_view LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

}  // namespace Engine
