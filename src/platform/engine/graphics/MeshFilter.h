#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is a shared asset;
// Mesh() gives this filter its own copy, made on first use, so changing it leaves other
// objects alone. Copies of a filter (Instantiate) share its mesh, including the copy made by
// Mesh(); the copy lives until this filter goes or makes a new one. Main thread only.

#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"

#include <memory>

namespace Engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;

    Engine::Mesh* SharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(Engine::Mesh* mesh) { m_mesh = mesh; }

    // This filter's own copy of the shared mesh, owned by the filter, which becomes the shared
    // mesh; null without a mesh. A new shared mesh set later is copied on the next call.
    Engine::Mesh* Mesh();

private:
    friend bool RegisterMeshFilter();

    Handle<Engine::Mesh> m_mesh;
    std::unique_ptr<Engine::Mesh> m_ownMesh;
};

}  // namespace Engine
