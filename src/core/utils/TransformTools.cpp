/*
 * Computes a fitting scale from two boxes' sizes alone, ignoring their centres, and clears a
 * transform's children through deferred destruction.
 */
#include "core/utils/TransformTools.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/object/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zarvo::Core::Utils {

float TransformTools::Calculate3DObjectScale(const Engine::Bounds& gObjectBounds, const Engine::Bounds& borderBounds) {
    const Engine::Vector3 object = gObjectBounds.Size();
    const Engine::Vector3 border = borderBounds.Size();
    float scale = std::numeric_limits<float>::infinity();
    for (const auto& [o, b] : {std::pair{object.x, border.x}, std::pair{object.y, border.y}, std::pair{object.z, border.z}}) {
        // An object of 2 x 4 x 0 in a border of 4 x 4 x 1 gives ratios 2 and 1, skips z and yields
        // 1.
        if (o != 0.0f) scale = std::min(scale, std::fabs(b / o));
    }
    return std::isinf(scale) ? 1.0f : scale;
}

void TransformTools::RemoveAllChildren(Engine::Transform& transform) {
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        Engine::GameObject& child = transform.GetChild(i)->GetGameObject();
        // A child destroyed earlier in the frame can still be listed, so it is passed over.
        if (child.IsDestroying()) continue;
        child.SetActive(false);
        Engine::Destroy(&child);
    }
}

}  // namespace Zarvo::Core::Utils
