/*
 * Casts rays against box, sphere and triangle-mesh colliders. Collider::Raycast moves the ray into
 * the object's local space, lets the shape's IntersectLocal find the nearest entry, and converts
 * the result back to world space. The shapes therefore ignore position, rotation and scale, and
 * may return normals of any length. Mesh data is checked and reported by CheckTriangles, but the
 * intersection code applies its own guards, so a mesh with errors can still be tested.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>
#include <span>
#include <utility>

namespace Engine {

bool RegisterColliders() {
    // The && chain runs left to right, so Collider is registered before the types that name it as
    // their base, and a failure stops the rest.
    return Reflect::Register<Collider>("Collider").Field("m_isTrigger", &Collider::m_isTrigger) &&
           Reflect::Register<BoxCollider>("BoxCollider")
               .Base<Collider>()
               .Field("m_center", &BoxCollider::m_center)
               .Field("m_size", &BoxCollider::m_size) &&
           Reflect::Register<SphereCollider>("SphereCollider")
               .Base<Collider>()
               .Field("m_center", &SphereCollider::m_center)
               .Field("m_radius", &SphereCollider::m_radius) &&
           Reflect::Register<MeshCollider>("MeshCollider")
               .Base<Collider>()
               .Field("m_size", &MeshCollider::m_size)
               .Field("m_vertices", &MeshCollider::m_vertices)
               .Field("m_triangles", &MeshCollider::m_triangles)
               .Field("m_uvs", &MeshCollider::m_uvs);
}

namespace {

const bool registered = RegisterColliders();

// The nearest triangle the ray crosses, from either side. Triangles with an index outside
// `vertices` are skipped. `uvs` is empty or holds one coordinate per vertex.
bool NearestTriangle(std::span<const Vector3> vertices, std::span<const int> triangles,
                     std::span<const Vector2> uvs, Vector3 origin, Vector3 direction, float maxDistance,
                     float& bestDistance, int& bestTriangle, Vector3& bestNormal, Vector2& bestUv) {
    // The output arguments are written only when a triangle is accepted, and bestDistance is not
    // read before that.
    const auto count = static_cast<int>(vertices.size());
    bool found = false;
    // An incomplete last group is ignored: 7 indices give triangles at 0 and 3, and the seventh
    // index is never used.
    for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
        const int i0 = triangles[first], i1 = triangles[first + 1], i2 = triangles[first + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
        const Vector3 v0 = vertices[static_cast<std::size_t>(i0)];
        const Vector3 e1 = vertices[static_cast<std::size_t>(i1)] - v0;
        const Vector3 e2 = vertices[static_cast<std::size_t>(i2)] - v0;
        const Vector3 faceNormal = Vector3::Cross(e1, e2);
        const Vector3 p = Vector3::Cross(direction, e2);
        const float det = Vector3::Dot(e1, p);
        // |det| is |direction| |faceNormal| times the cosine between them: a scale-free
        // test that rejects rays along the plane and collapsed triangles.
        if (std::fabs(det) <= 1e-6f * faceNormal.Magnitude() * direction.Magnitude()) continue;
        const float inverse = 1.0f / det;
        const Vector3 s = origin - v0;
        // u and v are the weights of the second and third corner, and 1 - u - v that of the first.
        // The point lies in the triangle when none of the three is negative, which the tests on u
        // and v check in two steps.
        const float u = Vector3::Dot(s, p) * inverse;
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = Vector3::Dot(direction, q) * inverse;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = Vector3::Dot(e2, q) * inverse;
        // On equal distances the earlier triangle in the list is kept.
        if (t < 0.0f || t > maxDistance || (found && t >= bestDistance)) continue;
        found = true;
        bestDistance = t;
        bestTriangle = static_cast<int>(first / 3);
        // The normal is turned to face the ray's origin, so a triangle hit from behind reports the
        // side that was hit. It keeps the length of the cross product; Raycast normalises it.
        bestNormal = Vector3::Dot(faceNormal, direction) > 0.0f ? -faceNormal : faceNormal;
        bestUv = uvs.empty() ? Vector2::Zero
                             : uvs[static_cast<std::size_t>(i0)] * (1.0f - u - v) +
                                   uvs[static_cast<std::size_t>(i1)] * u + uvs[static_cast<std::size_t>(i2)] * v;
    }
    return found;
}

}  // namespace

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    const Matrix4x4 worldToLocal = GetTransform().WorldToLocalMatrix();
    const Vector3 origin = worldToLocal.MultiplyPoint3x4(ray.origin);
    // The direction is deliberately not normalised, so a distance along it means the same in local
    // and world space and maxDistance needs no scaling. With scale 2, a unit box at the origin and
    // a ray from z = -10 along +z, the local ray starts at -5 with direction 0.5 and meets the
    // face at -0.5 after 9, just as the world ray meets z = -1.
    const Vector3 direction = worldToLocal.MultiplyVector(ray.direction);
    // A collapsed scale (no inverse) or a zero ray leaves nothing to hit.
    if (direction.SqrMagnitude() < 1e-20f) return false;
    // Shapes write to a scratch record, so the caller's `hit` is untouched on a miss. Box and
    // sphere do not set the triangle index or texture coordinate, which keep the values LocalHit
    // starts with.
    LocalHit local;
    if (!IntersectLocal(origin, direction, maxDistance, local)) return false;
    hit.point = ray.GetPoint(local.distance);
    // Normals map through the inverse transpose to stay perpendicular under non-uniform scale.
    hit.normal = worldToLocal.Transpose().MultiplyVector(local.normal).Normalized();
    hit.distance = local.distance;
    hit.triangleIndex = local.triangleIndex;
    hit.textureCoord = local.textureCoord;
    hit.collider = Handle<Collider>(this);
    hit.transform = Handle<Transform>(&GetTransform());
    return true;
}

void Collider::OnEnable() { Physics::Join(*this); }

void Collider::OnDisable() { Physics::Leave(*this); }

bool BoxCollider::IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const {
    // Taking absolute values keeps lo at or below hi even for a negative size.
    const Vector3 extents(std::fabs(m_size.x) * 0.5f, std::fabs(m_size.y) * 0.5f, std::fabs(m_size.z) * 0.5f);
    const Vector3 lo = m_center - extents;
    const Vector3 hi = m_center + extents;
    // The ray is inside the box where its intervals for the three axes overlap: enter is the
    // latest entry and exit the earliest exit. For a box of size 2 at the origin and a ray from
    // (-5, 0, 0) along +x, the x interval is 4 to 6, the other axes are parallel and inside, so
    // the hit is at 4 with normal (-1, 0, 0).
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The strict comparison lets the lower axis supply the normal when the ray enters exactly
        // through an edge or corner.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = Mathf::Min(exit, t1);
        if (enter > exit) return false;
    }
    // A ray that starts inside, or a box behind the ray, is no hit.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = Vector3::Zero;
    hit.normal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Solves a*t*t + 2*halfB*t + c = 0 for the nearer root. The direction may have any length, so a is
// not assumed to be 1, but it must not be zero; Raycast rejects that case beforehand. Because the
// test is local, a non-uniform scale makes the shape an ellipsoid in the world.
bool SphereCollider::IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const {
    const Vector3 offset = origin - m_center;
    const float a = Vector3::Dot(direction, direction);
    const float halfB = Vector3::Dot(offset, direction);
    const float c = Vector3::Dot(offset, offset) - m_radius * m_radius;
    // Starting inside, or outside and moving away, is no hit.
    if (c < 0.0f || halfB > 0.0f) return false;
    const float discriminant = halfB * halfB - a * c;
    if (discriminant < 0.0f) return false;
    // With c not negative and halfB not positive, this root cannot lie behind the origin. For
    // radius 1 at the centre and a ray from z = -5 along +z, halfB is -5, c is 24 and the
    // discriminant 1, so t is 4.
    const float t = (-halfB - std::sqrt(discriminant)) / a;
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = offset + direction * t;
    return true;
}

// The new data replaces the old even when the result is false; the return value only reports
// whether problems were logged.
bool MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uvs) {
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    m_uvs = std::move(uvs);
    return CheckTriangles();
}

// Registered fields can be filled without going through SetTriangles, so they are checked here as
// well.
void MeshCollider::Awake() { CheckTriangles(); }

// Reports problems without repairing anything, and carries on after each one so that a single call
// logs them all. An empty triangle list is valid and selects the rectangle.
bool MeshCollider::CheckTriangles() const {
    const std::string where = GetGameObject().Path();
    if (m_triangles.empty()) {
        if (!m_vertices.empty()) {
            Debug::LogWarning("MeshCollider on {}: m_vertices are given but m_triangles is empty, so it is a rectangle of m_size", where);
        }
        return true;
    }
    bool ok = true;
    if (m_triangles.size() % 3 != 0) {
        Debug::LogError("MeshCollider on {}: m_triangles has {} indices, not a multiple of 3; the rest is ignored", where,
                        m_triangles.size());
        ok = false;
    }
    for (std::size_t i = 0; i < m_triangles.size(); ++i) {
        if (m_triangles[i] < 0 || static_cast<std::size_t>(m_triangles[i]) >= m_vertices.size()) {
            Debug::LogError("MeshCollider on {}: m_triangles[{}] is {}, outside the {} m_vertices; that triangle is never hit",
                            where, i, m_triangles[i], m_vertices.size());
            ok = false;
        }
    }
    if (!m_uvs.empty() && m_uvs.size() != m_vertices.size()) {
        Debug::LogError("MeshCollider on {}: m_uvs has {} entries for {} m_vertices; texture coordinates read as zero", where,
                        m_uvs.size(), m_vertices.size());
        ok = false;
    }
    return ok;
}

bool MeshCollider::IntersectLocal(Vector3 origin, Vector3 direction, float maxDistance, LocalHit& hit) const {
    // The rectangle lies in the local z = 0 plane, split along the diagonal from lower left to
    // upper right. At size 1 x 1, a hit at (0.25, -0.25) falls in triangle 0 with weights 0.25,
    // 0.5 and 0.25, which gives texture coordinate (0.75, 0.25).
    if (m_triangles.empty()) {
        const float x = m_size.x * 0.5f;
        const float y = m_size.y * 0.5f;
        const Vector3 corners[4] = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f}};
        static constexpr Vector2 kCornerUvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        return NearestTriangle(corners, kQuad, kCornerUvs, origin, direction, maxDistance, hit.distance,
                               hit.triangleIndex, hit.normal, hit.textureCoord);
    }
    // NearestTriangle checks indices against the vertices only and then uses them on the
    // coordinates too. A list of another length is therefore passed as empty, which would
    // otherwise allow reads past its end.
    const std::span<const Vector2> uvs =
        m_uvs.size() == m_vertices.size() ? std::span<const Vector2>(m_uvs) : std::span<const Vector2>();
    return NearestTriangle(m_vertices, m_triangles, uvs, origin, direction, maxDistance, hit.distance,
                           hit.triangleIndex, hit.normal, hit.textureCoord);
}

}  // namespace Engine
