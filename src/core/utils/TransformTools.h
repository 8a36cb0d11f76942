#pragma once
// Fitting a model into a box, and emptying a transform. Main thread only.

#include "platform/math/Bounds.h"

namespace Engine {
class Transform;
}

namespace Zarvo::Core::Utils {

class TransformTools {
public:
    TransformTools() = delete;

    // The largest uniform scale that fits the object's box into the border box: the smallest
    // per-axis ratio of sizes. An axis along which the object is flat does not count (a flat
    // model fits any depth); 1 when no axis counts.
    static float Calculate3DObjectScale(const Engine::Bounds& gObjectBounds, const Engine::Bounds& borderBounds);
    // Deactivates every child, last first, and destroys it at the end of the frame.
    static void RemoveAllChildren(Engine::Transform& transform);
};

}  // namespace Zarvo::Core::Utils
