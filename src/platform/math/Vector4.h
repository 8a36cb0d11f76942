/*
 * Component-wise arithmetic on four floats, where w counts like the other three in lengths, dot
 * products, interpolation and comparison, and nothing here divides by it. Operands are taken by
 * value and results come back as new vectors, while Normalize, the compound assignments and the
 * mutable index change their object in place. Magnitude, Normalized and Distance all rest on
 * SqrMagnitude. Members defined below the struct use the free operators, which are declared only
 * after it.
 */
#pragma once
// 4D float vector: a value type, used for homogeneous points and matrix rows and columns.

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cassert>
#include <cmath>

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // w = 1 makes a point, w = 0 a direction.
    constexpr explicit Vector4(Vector3 v, float wValue = 0.0f) : x(v.x), y(v.y), z(v.z), w(wValue) {}
    constexpr explicit Vector4(Vector2 v, float zValue = 0.0f, float wValue = 0.0f)
        : x(v.x), y(v.y), z(zValue), w(wValue) {}
    // Drop w (no divide), or z and w.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr explicit operator Vector2() const { return {x, y}; }

    // Declared const here because the struct is still incomplete; the constexpr definitions follow
    // it.
    static const Vector4 Zero;
    static const Vector4 One;

    // 0 is x ... 3 is w; other indices are a programming error.
    float& operator[](int index) {
        // Under NDEBUG this check is compiled out, and any index other than 0, 1 or 2 then selects
        // w.
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    // Needs no square root, so it suits comparing lengths: (1, 2, 2, 4) gives 25, for a magnitude
    // of 5.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is below 1e-5.
    Vector4 Normalized() const {
        const float m = Magnitude();
        // A NaN magnitude fails this test too, so it yields the zero vector.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(Vector4 a, Vector4 b) {
        // Two points with w = 1 cancel in w and give their 3D distance; a point and a direction
        // with equal x, y and z are 1 apart.
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        // Chosen per component, so the result may equal neither input: x and y of (1, 5) and (3,
        // 2) give (1, 2).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // t clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        // A t outside [0, 1] extrapolates: from 2 to 4 with t = 1.5 gives 5.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // Moves at most maxDistance towards target and never past it.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistance);
    // Component of v along onNormal; zero when onNormal is about zero.
    static constexpr Vector4 Project(Vector4 v, Vector4 onNormal);
    // Distance within eps.
    static constexpr bool Approximately(Vector4 a, Vector4 b, float eps = 1e-5f);

    constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

// Constant initialisation makes these usable from other static initialisers, whatever order those
// run in.
inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline constexpr Vector4 operator*(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline constexpr Vector4 operator/(Vector4 a, Vector4 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
inline constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
inline constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
inline constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
inline constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
// Exact comparison; use Vector4::Approximately for computed values.
inline constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

inline Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
    const Vector4 to = target - current;
    const float sqr = to.SqrMagnitude();
    // The zero test keeps the division below from being 0 / 0. The sign test matters because
    // squaring would make a negative maxDistance look like a positive reach; a negative one moves
    // away from the target instead.
    if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
    // With an offset of (3, 0, 4, 0) and maxDistance 2, the factor is 2 / 5 and the step is (1.2,
    // 0, 1.6, 0).
    return current + to * (maxDistance / std::sqrt(sqr));
}

inline constexpr Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-15f) return Vector4();
    // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0, 0) onto
    // (4, 0, 0, 0) is 8 / 16 of it, (2, 0, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

inline constexpr bool Vector4::Approximately(Vector4 a, Vector4 b, float eps) {
    // Limits the length of the whole difference, not each component: with eps 0.1, being off by
    // 0.08 in both x and y fails, as 0.0128 exceeds 0.01.
    return (a - b).SqrMagnitude() <= eps * eps;
}

}  // namespace Engine
