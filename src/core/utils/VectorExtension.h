#pragma once
// Curves through 3D points.

#include "platform/math/Vector3.h"

class VectorExtension {
public:
    // The point at t (clamped to [0, 1]) of the quadratic Bezier curve from p0 to p2 with
    // control point p1.
    static constexpr Engine::Vector3 GetBezierCurvePoint(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                                         float t) {
        const Engine::Vector3 q0 = Engine::Vector3::Lerp(p0, p1, t);
        const Engine::Vector3 q1 = Engine::Vector3::Lerp(p1, p2, t);
        return Engine::Vector3::Lerp(q0, q1, t);
    }
};
