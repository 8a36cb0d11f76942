#pragma once
// Maths the engine's Mathf lacks: interpolation of doubles.

#include "platform/math/Mathf.h"

class MathExtension {
public:
    // a + (b - a) * t, with t clamped to [0, 1].
    static constexpr double Lerp(double a, double b, float t) {
        return a + (b - a) * static_cast<double>(Engine::Mathf::Clamp01(t));
    }
};
