#pragma once
// The global random generator (xorshift128). Deterministic for a seed; its state can be
// saved and restored so a draw for one purpose leaves the other draws undisturbed.

#include "platform/math/Vector3.h"

#include <cstdint>

namespace Engine {

struct RandomState {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    RandomState State() const { return m_state; }
    void SetState(const RandomState& state) { m_state = state; }

    std::uint32_t NextUInt();
    float Value();                    // [0, 1], both ends included
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    float Range(float minInclusive, float maxInclusive);
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();

private:
    RandomState m_state;
};

// The current runtime's generator.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static RandomState State();
    static void SetState(const RandomState& state);
    static float Value();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vector3 OnUnitSphere();
    static Vector3 InsideUnitSphere();
};

}  // namespace Engine
