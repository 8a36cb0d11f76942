#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is a shared asset.
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Object.h"

namespace Engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;

    Mesh* SharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { m_mesh = mesh; }

private:
    friend bool RegisterMeshFilter();

    Handle<Mesh> m_mesh;
};

}  // namespace Engine
