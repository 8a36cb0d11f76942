/*
 * Computes a mesh's shape from its blend shape weights on the CPU. Deform does the work: it copies
 * the source vertices and normals and adds the weighted deltas, leaving the shared mesh untouched.
 * BakeMesh writes that result into another mesh, and Bounds measures it, so both follow the
 * current weights. The weight accessors first pass CheckIndex, which logs and rejects a bad index.
 */
#include "platform/engine/graphics/SkinnedMeshRenderer.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <string>

namespace Engine {

bool RegisterSkinnedMeshRenderer() {
    return Reflect::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("m_sharedMesh", &SkinnedMeshRenderer::m_sharedMesh)
        .Field("m_rootBone", &SkinnedMeshRenderer::m_rootBone)
        .Field("m_blendShapeWeights", &SkinnedMeshRenderer::m_blendShapeWeights);
}

namespace {
const bool registered = RegisterSkinnedMeshRenderer();
}

// A missing mesh counts as zero blend shapes, so every index fails and the log gives that as the
// reason.
bool SkinnedMeshRenderer::CheckIndex(int index, const char* call) const {
    const Mesh* mesh = m_sharedMesh.Get();
    const int count = mesh ? mesh->BlendShapeCount() : 0;
    if (index >= 0 && index < count) return true;
    const std::string why = mesh ? fmt::format("its mesh '{}' has {} blend shapes", mesh->Name(), count) : "it has no mesh";
    Debug::LogError("SkinnedMeshRenderer.{}: blend shape index {} is out of range on '{}' ({})", call, index,
                    GetGameObject().Path(), why);
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight")) return 0.0f;
    const auto i = static_cast<std::size_t>(index);
    return i < m_blendShapeWeights.size() ? m_blendShapeWeights[i] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight")) return;
    const auto i = static_cast<std::size_t>(index);
    // Grows the list only as far as needed: setting index 3 on an empty list makes four entries,
    // with 0 to 2 at zero.
    if (i >= m_blendShapeWeights.size()) m_blendShapeWeights.resize(i + 1, 0.0f);
    m_blendShapeWeights[i] = Mathf::Clamp(weight, 0.0f, 100.0f);
}

void SkinnedMeshRenderer::Deform(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const {
    vertices = mesh.Vertices();
    normals = mesh.Normals();
    // The list may be longer than the mesh's shape count, for example after a switch to a mesh
    // with fewer shapes; the extra weights are ignored.
    const std::size_t shapes = std::min(m_blendShapeWeights.size(), static_cast<std::size_t>(mesh.BlendShapeCount()));
    for (std::size_t s = 0; s < shapes; ++s) {
        const int shape = static_cast<int>(s);
        // Content may author any weight; the clamp SetBlendShapeWeight applies holds here too.
        const float weight = Mathf::Clamp(m_blendShapeWeights[s], 0.0f, 100.0f);
        if (weight == 0.0f) continue;
        // With weight 50 and a frame weight of 100, t is 0.5, so a delta of 2 moves the vertex by
        // 1. Shapes add up, since each pass adds to the result of the previous one.
        const float t = weight / mesh.GetBlendShapeFrameWeight(shape);
        const auto deltaVertices = mesh.GetBlendShapeDeltaVertices(shape);
        for (std::size_t v = 0; v < vertices.size() && v < deltaVertices.size(); ++v) vertices[v] += deltaVertices[v] * t;
        const auto deltaNormals = mesh.GetBlendShapeDeltaNormals(shape);
        for (std::size_t v = 0; v < normals.size() && v < deltaNormals.size(); ++v) normals[v] += deltaNormals[v] * t;
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // Cleared before the mesh test, so old content does not survive when there is no mesh to bake.
    out.Clear();
    const Mesh* mesh = m_sharedMesh.Get();
    if (mesh == nullptr) return;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    Deform(*mesh, vertices, normals);
    out.SetVertices(std::move(vertices));
    out.SetNormals(std::move(normals));
    out.SetColors(mesh->Colors());
    std::vector<Vector4> uvs;
    for (int channel = 0; channel < Mesh::kUVChannels; ++channel) {
        mesh->GetUVs(channel, uvs);
        out.SetUVs(channel, std::span<const Vector4>(uvs));
    }
    out.SetSubMeshCount(mesh->SubMeshCount());
    for (int s = 0; s < mesh->SubMeshCount(); ++s) out.SetTriangles(mesh->GetTriangles(s), s);
    // Must follow SetVertices: deformed vertices can lie outside the source mesh's box.
    out.RecalculateBounds();
}

// Deforms the whole mesh on each call and caches nothing, so the cost grows with vertices and
// active shapes.
Engine::Bounds SkinnedMeshRenderer::Bounds() const {
    const Mesh* mesh = m_sharedMesh.Get();
    if (mesh == nullptr) return Engine::Bounds(GetTransform().Position(), Vector3::Zero);
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    Deform(*mesh, vertices, normals);
    // front() below needs at least one vertex, so an empty mesh falls back to its own stored
    // bounds.
    if (vertices.empty()) return WorldBounds(GetTransform(), mesh->Bounds());
    // Starting from a real vertex instead of zero keeps the origin out of the box: x values 2 to 5
    // give 2..5, not 0..5.
    Vector3 lo = vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Engine::Bounds local;
    local.SetMinMax(lo, hi);
    return WorldBounds(GetTransform(), local);
}

}  // namespace Engine
