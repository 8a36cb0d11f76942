#pragma once
// How an item's own view asks to be shown in a 3D holder: an extra scale and, when asked, a
// rotation of its own.

#include "platform/math/Vector3.h"

namespace Model::Item {

class IItemView {
public:
    virtual ~IItemView() = default;

    virtual float MultipleScale() const = 0;
    virtual bool NeedOverrideRotation() const = 0;
    // Euler angles, degrees.
    virtual Engine::Vector3 OverrideRotation() const = 0;
};

}  // namespace Model::Item
