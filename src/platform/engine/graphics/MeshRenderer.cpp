/*
 * Computes a renderer's world box from the mesh its sibling MeshFilter holds at the moment of the
 * call, so a mesh swapped on the filter counts at once.
 */
#include "platform/engine/graphics/MeshRenderer.h"

#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {
namespace {
const bool registered = Reflect::Register<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

Engine::Bounds MeshRenderer::Bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    // A missing filter and a filter without a mesh both end here.
    if (mesh == nullptr) return Engine::Bounds(GetTransform().Position(), Vector3::Zero);
    return WorldBounds(GetTransform(), mesh->Bounds());
}

}  // namespace Engine
