/*
 * Provides a float colour for arithmetic and blending and a byte colour for compact storage, with
 * explicit conversions between them. Float channels may leave 0..1 during arithmetic, and only the
 * conversion to bytes brings them back into range. The operators treat alpha like the other
 * channels.
 */
#pragma once
// Colours: Color holds floats (0..1 for displayable values, not clamped), Color32 holds bytes.
// Converting to Color32 clamps to 0..1 and rounds to the nearest byte (halves to even).

#include "platform/math/Mathf.h"

#include <cstdint>

namespace Engine {

// Declared early because Color32's constructor names Color; its body stands at the end, where
// Color is complete and ToByte exists.
struct Color;

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit Color32(const Color& color);
};

inline constexpr bool operator==(Color32 p, Color32 q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
inline constexpr bool operator!=(Color32 p, Color32 q) { return !(p == q); }

// A default Color is fully transparent black, while the constructor from three floats gives an
// opaque colour.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 maps byte 255 to exactly 1 and byte 0 to 0.
    constexpr explicit Color(Color32 c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    // Only declared here, since Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Cyan;
    static const Color Magenta;
    static const Color Gray;
    static const Color Clear;

    // t clamped to [0, 1].
    static constexpr Color Lerp(Color p, Color q, float t) { return LerpUnclamped(p, q, Mathf::Clamp01(t)); }
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6 with t = 1.5 a channel becomes about 0.8.
    static constexpr Color LerpUnclamped(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
// Slightly warm, not (1, 1, 0): ported colour values rely on this exact one.
inline constexpr Color Color::Yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

inline constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
inline constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
inline constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
// Alpha is scaled too: Red * 0.5f is (0.5, 0, 0, 0.5), not an opaque dark red.
inline constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline constexpr Color operator*(float s, Color c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Exact comparison.
inline constexpr bool operator==(Color p, Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
inline constexpr bool operator!=(Color p, Color q) { return !(p == q); }

namespace Detail {
// Clamping comes first so that the rounded value fits a byte: 1.2 gives 255, and 0.5 gives 127.5,
// which rounds to the even 128. NaN passes the clamp, but RoundToInt turns it into 0.
inline std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}
}  // namespace Detail

inline Color32::Color32(const Color& color)
    : r(Detail::ToByte(color.r)), g(Detail::ToByte(color.g)), b(Detail::ToByte(color.b)),
      a(Detail::ToByte(color.a)) {}

}  // namespace Engine
