/*
 * Stores a box by centre and half-size and works out its corners on demand; the tests and the
 * growing methods all go through Min and Max, and growing writes back through SetMinMax.
 */
#pragma once
// Axis-aligned box as a centre and half-sizes (extents). Faces count as inside.

#include "platform/math/Vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the extents.
    constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    // From (0, 0, 0) and (4, 2, 2) come extents (2, 1, 1) and centre (2, 1, 1). The extents are
    // set first because the centre uses them. Keep min at or below max on each axis: with a
    // negative extent Contains finds no point.
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    constexpr bool Contains(Vector3 point) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }
    // Touching boxes intersect.
    constexpr bool Intersects(const Bounds& other) const {
        // Boxes meet only if their ranges overlap on all three axes.
        const Vector3 lo = Min(), hi = Max();
        const Vector3 otherLo = other.Min(), otherHi = other.Max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
               lo.z <= otherHi.z && hi.z >= otherLo.z;
    }
    // Grows to take in the point or box.
    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    // A zero-size box still counts as a point, and its centre stays in the result.
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
};

inline constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
inline constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace Engine
