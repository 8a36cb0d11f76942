#pragma once
// Draws a mesh deformed by its blend shapes: each shape's weight (0..100, clamped) moves every
// vertex by weight / frameWeight times the shape's delta. Bones are not used: m_rootBone is
// kept for content only. Weights are serialized, so a copy (Instantiate) keeps its own.
// Main thread only.

#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/Renderer.h"
#include "platform/engine/scene/Transform.h"

#include <vector>

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;

    Mesh* SharedMesh() const { return m_sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { m_sharedMesh = mesh; }
    Transform* RootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }

    // 0 for a shape never set. An index outside the mesh's blend shapes logs an error
    // (and reads 0).
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // `out` becomes a snapshot of the deformed mesh: vertices and normals with the weights
    // applied, the rest copied, no blend shapes, bounds recomputed. Empty without a mesh.
    void BakeMesh(Mesh& out) const;

    // The deformed vertices' box in world space; a point at the object's position without a mesh.
    Engine::Bounds Bounds() const override;

private:
    friend bool RegisterSkinnedMeshRenderer();

    bool CheckIndex(int index, const char* call) const;
    // The deformed vertices (and normals, when the mesh has them).
    void Deform(const Mesh& mesh, std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;

    Handle<Mesh> m_sharedMesh;
    Handle<Transform> m_rootBone;
    std::vector<float> m_blendShapeWeights;  // by shape index; shorter means zero
};

}  // namespace Engine
