/*
 * Gives a filter a private mesh on demand. The first call to Mesh() duplicates the shared mesh
 * part by part, keeps the duplicate in m_ownMesh and points m_mesh at it. From then on
 * SharedMesh() and Mesh() both return the duplicate, until another mesh is set.
 */
#include "platform/engine/graphics/MeshFilter.h"

#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <vector>

namespace Engine {

bool RegisterMeshFilter() {
    return Reflect::Register<MeshFilter>("MeshFilter").Field("m_mesh", &MeshFilter::m_mesh);
}

namespace {
const bool registered = RegisterMeshFilter();

// Mesh has no copy of its own (objects are not copyable); every part goes through its setters.
std::unique_ptr<Engine::Mesh> CopyOf(const Engine::Mesh& source) {
    auto copy = std::make_unique<Engine::Mesh>();
    copy->SetName(source.Name() + " (Instance)");
    copy->SetVertices(source.Vertices());
    copy->SetNormals(source.Normals());
    copy->SetColors(source.Colors());
    std::vector<Vector4> uvs;
    for (int channel = 0; channel < Engine::Mesh::kUVChannels; ++channel) {
        source.GetUVs(channel, uvs);
        copy->SetUVs(channel, std::span<const Vector4>(uvs));
    }
    // The count goes first, so that each index s below names an existing submesh.
    copy->SetSubMeshCount(source.SubMeshCount());
    for (int s = 0; s < source.SubMeshCount(); ++s) copy->SetTriangles(source.GetTriangles(s), s);
    for (int b = 0; b < source.BlendShapeCount(); ++b) {
        const auto deltaVertices = source.GetBlendShapeDeltaVertices(b);
        const auto deltaNormals = source.GetBlendShapeDeltaNormals(b);
        copy->AddBlendShapeFrame(source.GetBlendShapeName(b), source.GetBlendShapeFrameWeight(b),
                                 {deltaVertices.begin(), deltaVertices.end()}, {deltaNormals.begin(), deltaNormals.end()});
    }
    // Last: setting triangles recomputes the bounds, and the source's may have been set by hand.
    copy->SetBounds(source.Bounds());
    return copy;
}
}  // namespace

Engine::Mesh* MeshFilter::Mesh() {
    Engine::Mesh* current = m_mesh.Get();
    // When m_mesh already points at the own copy, a repeat call returns it, so edits gather in one
    // mesh and pointers handed out earlier stay valid.
    if (current == nullptr || current == m_ownMesh.get()) return current;
    // Reached again after a new shared mesh is set; the assignment then destroys the previous
    // copy.
    m_ownMesh = CopyOf(*current);
    m_mesh = m_ownMesh.get();
    return m_ownMesh.get();
}

}  // namespace Engine
