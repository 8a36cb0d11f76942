#pragma once
// Rotation as a unit quaternion (x, y, z, w). Angles in degrees.
// Euler angles apply z first, then x, then y: Euler(x, y, z) == Y * X * Z.
// (a * b) applies b first, then a. Pure functions; safe on any thread.

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quaternion Identity;

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Degrees, each in [0, 360); Euler(q.EulerAngles()) gives q back (or -q, the same rotation).
    // At x = +-90 only y -+ z is defined; z is then reported as 0.
    Vector3 EulerAngles() const;

    // Rotation by angleDeg about axis (any length); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Angle in [0, 360] and a unit axis; the axis is +x for the identity.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    // Rotation taking +z to forward and +y as near to up as it can; identity for a zero forward.
    // When up is parallel to forward it falls back to FromToRotation(Forward, forward).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    // Shortest rotation taking direction `from` to direction `to`; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotation whose local axes are the given orthonormal right, up and forward vectors.
    static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward);

    // The inverse of a unit quaternion: its conjugate.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, [0, 180]; 0 when they are nearly equal.
    static float Angle(Quaternion a, Quaternion b);

    // Component-wise blend taking the short way, normalised; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Constant angular speed, the short way round; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Unit length; identity when the length is about zero.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    static Quaternion Normalize(Quaternion q) { return q.Normalized(); }
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// Applies b, then a.
inline constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (a unit quaternion).
inline constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// Exact comparison; compare computed rotations with Quaternion::Angle.
inline constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

inline Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-6f) return Identity;
    return {x / m, y / m, z / m, w / m};
}

inline float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, and rounding can push |dot| past 1.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

inline Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    const float u = t * sign;
    return Quaternion(a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u)
        .Normalized();
}

inline Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Arriving gives `to` exactly, so callers can compare against it.
    if (angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

}  // namespace Engine
