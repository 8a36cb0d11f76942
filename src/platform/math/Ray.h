#pragma once
// A half-line: an origin and a unit direction. A value type; safe on any thread.

#include "platform/math/Vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward;

    constexpr Ray() = default;
    // The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(Vector3 originValue, Vector3 directionValue)
        : origin(originValue), direction(directionValue.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
