/*
 * Draws numbers, ranges and directions from one four-word state, with Random forwarding to the
 * current runtime's generator. Everything is built on NextUInt, so each draw shifts all later
 * ones.
 */
#include "platform/engine/scene/Random.h"

#include "platform/engine/scene/Runtime.h"

#include <cmath>

namespace Engine {

// Seed 0 gives s0 = 0 and s1 = 1, so even that state is not all zero.
void RandomGenerator::InitState(std::uint32_t seed) {
    // Spread one seed over four words; xorshift must never hold an all-zero state.
    m_state.s0 = seed;
    m_state.s1 = m_state.s0 * 1812433253u + 1u;
    m_state.s2 = m_state.s1 * 1812433253u + 1u;
    m_state.s3 = m_state.s2 * 1812433253u + 1u;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = m_state.s0 ^ (m_state.s0 << 11);
    m_state.s0 = m_state.s1;
    m_state.s1 = m_state.s2;
    m_state.s2 = m_state.s3;
    m_state.s3 = m_state.s3 ^ (m_state.s3 >> 19) ^ t ^ (t >> 8);
    return m_state.s3;
}

// Keeps 23 bits, which a float holds exactly: 0 gives 0.0 and 8388607 gives 1.0.
float RandomGenerator::Value() {
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span can exceed an int. Range(-2, 3) has span 5; a draw of 7
    // leaves 2 and returns 0.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector3 RandomGenerator::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * 3.14159265358979f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

// Volume grows with the cube of the radius, so the cube root keeps points from crowding the
// centre.
Vector3 RandomGenerator::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

void Random::InitState(std::uint32_t seed) { Runtime::Current().GetRandom().InitState(seed); }
RandomState Random::State() { return Runtime::Current().GetRandom().State(); }
void Random::SetState(const RandomState& state) { Runtime::Current().GetRandom().SetState(state); }
float Random::Value() { return Runtime::Current().GetRandom().Value(); }
int Random::Range(int a, int b) { return Runtime::Current().GetRandom().Range(a, b); }
float Random::Range(float a, float b) { return Runtime::Current().GetRandom().Range(a, b); }
Vector3 Random::OnUnitSphere() { return Runtime::Current().GetRandom().OnUnitSphere(); }
Vector3 Random::InsideUnitSphere() { return Runtime::Current().GetRandom().InsideUnitSphere(); }

}  // namespace Engine
