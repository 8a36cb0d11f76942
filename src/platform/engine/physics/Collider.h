#pragma once
// Collider shapes for ray queries (Physics.h). A shape is given in its object's local space
// and follows the object's world transform, rotation and scale included: a ray is carried
// into local space, so under non-uniform scale a box stays a scaled box and a sphere becomes
// the matching ellipsoid. A collider is queryable while it is enabled on an object active in
// a loaded scene. Main thread only.

#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Engine {

class Collider : public Component {
public:
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }

    // Where the world ray first enters this shape within maxDistance, whatever the
    // collider's enabled state and layer. `hit` is untouched on a miss.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity);

    // Join and leave the query set; a subclass that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

    struct LocalHit {
        float distance = 0.0f;
        Vector3 normal;  // local space, facing against the ray; any length
        int triangleIndex = -1;
        Vector2 textureCoord;
    };
    // `direction` is the world ray's unit direction carried into local space (so not of unit
    // length): origin + t * direction is the local point at world distance t.
    virtual bool IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const = 0;

    bool m_isTrigger = false;

    friend bool RegisterColliders();
};

// An axis-aligned box in local space.
class BoxCollider : public Collider {
public:
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    Vector3 Size() const { return m_size; }
    void SetSize(Vector3 size) { m_size = size; }

protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const override;

private:
    Vector3 m_center = Vector3::Zero;
    Vector3 m_size = Vector3::One;

    friend bool RegisterColliders();
};

class SphereCollider : public Collider {
public:
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const override;

private:
    Vector3 m_center = Vector3::Zero;
    float m_radius = 0.5f;

    friend bool RegisterColliders();
};

// Flat or triangle-list geometry, hit from either side. With no triangles it is a rectangle
// of m_size in the local XY plane centred on the origin, with texture coordinates running
// 0..1 from its (-x, -y) corner; otherwise the triangles (three vertex indices each) and,
// when there is one per vertex, their texture coordinates.
class MeshCollider : public Collider {
public:
    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = size; }
    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<int>& Triangles() const { return m_triangles; }
    const std::vector<Vector2>& Uvs() const { return m_uvs; }
    // False, with a logged error, when an index is out of range or the count is not a
    // multiple of three; the geometry is kept either way and bad triangles are never hit.
    bool SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uvs = {});

    void Awake() override;

protected:
    bool IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const override;

private:
    bool CheckTriangles() const;

    Vector2 m_size = Vector2::One;
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
    std::vector<Vector2> m_uvs;

    friend bool RegisterColliders();
};

}  // namespace Engine
