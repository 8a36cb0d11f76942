#pragma once
// Draws the mesh of the MeshFilter on the same object, submesh i with material i.
// Main thread only.

#include "platform/engine/graphics/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;

    // The mesh's bounds in world space; a point at the object's position without a mesh.
    Engine::Bounds Bounds() const override;
};

}  // namespace Engine
