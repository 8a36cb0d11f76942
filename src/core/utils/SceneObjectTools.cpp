/*
 * Merges the world boxes of a hierarchy's renderers into one, taking each mesh from a mesh filter
 * or, failing that, from the skinned renderer itself.
 */
#include "core/utils/SceneObjectTools.h"

#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/Renderer.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"

#include <cmath>

namespace Zarvo::Core::Utils {

Engine::Bounds SceneObjectTools::GetSceneObjectBounds(const Engine::GameObject& gameObject) {
    Engine::Bounds bounds;
    for (Engine::Renderer* renderer : gameObject.GetComponentsInChildren<Engine::Renderer>()) {
        Engine::Mesh* mesh = nullptr;
        if (const auto* filter = renderer->GetGameObject().GetComponent<Engine::MeshFilter>()) mesh = filter->SharedMesh();
        if (mesh == nullptr) {
            if (const auto* skinned = dynamic_cast<const Engine::SkinnedMeshRenderer*>(renderer)) mesh = skinned->SharedMesh();
        }
        if (mesh == nullptr) continue;
        mesh->RecalculateBounds();
        const Engine::Bounds world = renderer->Bounds();
        if (world.Size() == Engine::Vector3::Zero) continue;
        // Zero size means nothing has been merged yet. The first box replaces the default one,
        // since encapsulating into that would stretch the result to the origin.
        if (bounds.Size() == Engine::Vector3::Zero) {
            bounds = world;
        } else {
            bounds.Encapsulate(world);
        }
    }
    const Engine::Vector3 size = bounds.Size();
    // Negative extents are made positive, so a size of (-2, 3, 1) is returned as (2, 3, 1).
    return Engine::Bounds(bounds.center, {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
}

}  // namespace Zarvo::Core::Utils
