#pragma once
// Ray queries against the live colliders: a static query system with no dynamics. Colliders
// join the query set in OnEnable and leave it in OnDisable, so a query sees exactly the
// enabled colliders on active objects in loaded scenes, as of the moment it runs. Colliders
// whose Destroy was called are skipped at once. Main thread only.

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace Engine {

class Collider;
class Transform;

// Whether a query hits trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;        // unit, facing back along the ray
    float distance = 0.0f;  // from the ray's origin, in world units
    // Mesh colliders: the hit triangle and the texture coordinate there; -1 and zero otherwise.
    int triangleIndex = -1;
    Vector2 textureCoord;
    Handle<Collider> collider;
    Handle<Transform> transform;  // the transform of the collider's object
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;

    // The nearest hit within maxDistance among colliders whose object's layer is in
    // layerMask (bit 1 << layer). A ray that starts inside a box or sphere does not hit it.
    // On equal distances the collider enabled first wins. `hit` is untouched on a miss.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // One hit per collider (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The colliders queries currently see, in the order they were enabled (tests, tools).
    static std::vector<Collider*> LiveColliders();

private:
    friend class Collider;
    static void Join(Collider& collider);
    static void Leave(Collider& collider);
};

// Layer masks from layer names (the names live in Engine::Layers).
class LayerMask {
public:
    // Unknown names add nothing, so a mask of only unknown names is 0 and hits nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string_view LayerToName(int layer);  // empty when unnamed
};

}  // namespace Engine
