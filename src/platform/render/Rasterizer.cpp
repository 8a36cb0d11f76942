#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Render {

namespace {

constexpr float kFixedOne = 65536.0f;  // attributes step along a span in 16.16 fixed point

// Two pixels at a time, a 16-bit lane per channel: r0 g0 b0 a0 r1 g1 b1 a1. Products of
// bytes fit a lane, so blending needs no wider type.
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Fixed4 = std::int32_t __attribute__((vector_size(16)));  // one pixel's r, g, b, a in 16.16
using Float4 = float __attribute__((vector_size(16)));

constexpr Lanes kAll(std::uint16_t value) { return Lanes{value, value, value, value, value, value, value, value}; }
constexpr Lanes kAlphaLanes{0, 0, 0, 255, 0, 0, 0, 255};

Lanes Load(const std::uint8_t* pixels) {
    Bytes8 bytes;
    std::memcpy(&bytes, pixels, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

void Store(std::uint8_t* pixels, Lanes lanes) {
    const Bytes8 bytes = __builtin_convertvector(lanes, Bytes8);
    std::memcpy(pixels, &bytes, sizeof bytes);
}

// Lanes known to hold bytes (blend results): the saturating pack narrows them as they are.
void StoreBytes(std::uint8_t* pixels, Lanes lanes) {
#if defined(__SSE2__)
    const __m128i packed = _mm_packus_epi16(reinterpret_cast<__m128i>(lanes), reinterpret_cast<__m128i>(lanes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), packed);
#else
    Store(pixels, lanes);
#endif
}

// t / 255 rounded, for t up to 255 * 255: exact. (t + 128) * 257 >> 16 is the same value for
// every such t, one high-half multiply.
Lanes Div255(Lanes t) {
    t += kAll(128);
#if defined(__SSE2__)
    return reinterpret_cast<Lanes>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(t), reinterpret_cast<__m128i>(kAll(257))));
#else
    return (t + (t >> 8)) >> 8;
#endif
}

Lanes AlphaOf(Lanes colour) { return __builtin_shufflevector(colour, colour, 3, 3, 3, 3, 7, 7, 7, 7); }

// Source over on colour and alpha: d = s a + d (1 - a), with s's alpha taken as one.
Lanes BlendOver(Lanes destination, Lanes source) {
    const Lanes alpha = AlphaOf(source);
    return Div255((source | kAlphaLanes) * alpha + destination * (kAll(255) - alpha));
}

// Both pixels opaque: blending them over anything gives them back exactly (Div255 is exact).
bool Opaque(Lanes pair) { return (pair[3] & pair[7]) == 255; }

// Two pixels' colours from their 16.16 values. A 32-bit value shifted by 16 fits 16 signed
// bits, so the saturating pack is the plain narrowing in one instruction.
Lanes Pair(Fixed4 first, Fixed4 second) {
#if defined(__SSE2__)
    return reinterpret_cast<Lanes>(_mm_packs_epi32(reinterpret_cast<__m128i>(first >> 16),
                                                   reinterpret_cast<__m128i>(second >> 16)));
#else
    return __builtin_shufflevector(reinterpret_cast<Lanes>(first >> 16), reinterpret_cast<Lanes>(second >> 16), 0, 2,
                                   4, 6, 8, 10, 12, 14);
#endif
}

// Runs `pair` over a span two pixels at a time; an odd last pixel goes through a scratch pair.
template <class PairFn>
void ForPairs(std::uint8_t* out, int count, PairFn&& pair) {
    int i = 0;
    for (; i + 1 < count; i += 2, out += 8) pair(out);
    if (i < count) {
        std::uint8_t scratch[8] = {};
        std::memcpy(scratch, out, 4);
        pair(scratch);
        std::memcpy(out, scratch, 4);
    }
}

std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::bit_cast<std::uint32_t>(std::array<std::uint8_t, 4>{r, g, b, a});
}

// An edge seen from its upper end; its crossing of a scanline depends on nothing else.
struct Edge {
    float x = 0.0f;
    float y = 0.0f;
    float slope = 0.0f;  // dx per dy; 0 for a flat edge, which no scanline crosses
};

Edge MakeEdge(const SDL_FPoint& upper, const SDL_FPoint& lower) {
    const float dy = lower.y - upper.y;
    return {upper.x, upper.y, dy > 0.0f ? (lower.x - upper.x) / dy : 0.0f};
}

float CrossingAt(const Edge& edge, float y) { return edge.x + (y - edge.y) * edge.slope; }

// An attribute's plane over the triangle: its value at the first corner and its gradient.
struct Plane {
    float at = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

// A texture coordinate along a span in 16.16, clamped at both ends: between in-range ends
// every pixel is in range, so no texel read leaves the texture.
struct Ramp {
    std::int32_t value = 0;
    std::int32_t step = 0;
};

Ramp ClampedRamp(const Plane& plane, float x, float y, int count, float high) {
    const float first = std::clamp(plane.at + plane.dx * x + plane.dy * y, 0.0f, high);
    const float last = std::clamp(first + plane.dx * static_cast<float>(count - 1), 0.0f, high);
    const float step = count > 1 ? (last - first) / static_cast<float>(count - 1) : 0.0f;
    return {static_cast<std::int32_t>(first * kFixedOne), static_cast<std::int32_t>(step * kFixedOne)};
}

// A triangle's colour planes, r g b a side by side, in 16.16 with half a unit of bias: pixel
// centres lie inside the triangle, so values stay between the corners' but for rounding, which
// the bias keeps from wrapping below 0 (and which makes the shift round to nearest).
struct ColourPlanes {
    Float4 at;
    Float4 dx;
    Float4 dy;
    Fixed4 step;  // per pixel along a row

    // The colour at a span's first pixel centre, `x` and `y` from the first corner.
    Fixed4 At(float x, float y) const {
        Float4 value = at + dx * x + dy * y;
#if defined(__SSE2__)
        // max(0, v) is "v < 0 ? 0 : v" and min(255, v) is "v > 255 ? 255 : v", not-a-number
        // and -0 included, in one instruction each.
        value = reinterpret_cast<Float4>(_mm_max_ps(_mm_setzero_ps(), reinterpret_cast<__m128>(value)));
        value = reinterpret_cast<Float4>(_mm_min_ps(_mm_set1_ps(255.0f), reinterpret_cast<__m128>(value)));
#else
        value = value < 0.0f ? 0.0f : value;
        value = value > 255.0f ? 255.0f : value;
#endif
        return __builtin_convertvector(value * kFixedOne + kFixedOne * 0.5f, Fixed4);
    }
};

// ceil for floats already clamped to a small range: libm's is a call without SSE4.1.
int Ceil(float f) {
    const int i = static_cast<int>(f);
    return i + (static_cast<float>(i) < f ? 1 : 0);
}

// What a blend factor takes from the source `s` and the destination `d` for channel k (0..1).
float Factor(Engine::BlendMode mode, const std::array<float, 4>& s, const std::array<float, 4>& d, int k) {
    using Engine::BlendMode;
    switch (mode) {
        case BlendMode::Zero: return 0.0f;
        case BlendMode::One: return 1.0f;
        case BlendMode::DstColor: return d[k];
        case BlendMode::SrcColor: return s[k];
        case BlendMode::OneMinusDstColor: return 1.0f - d[k];
        case BlendMode::SrcAlpha: return s[3];
        case BlendMode::OneMinusSrcColor: return 1.0f - s[k];
        case BlendMode::DstAlpha: return d[3];
        case BlendMode::OneMinusDstAlpha: return 1.0f - d[3];
        case BlendMode::SrcAlphaSaturate: return k == 3 ? 1.0f : std::min(s[3], 1.0f - d[3]);
        case BlendMode::OneMinusSrcAlpha: return 1.0f - s[3];
    }
    return 0.0f;  // a code no factor has
}

// A span blended by factors, a pixel at a time; `tu` and `tv` step the texture when there is one.
void FillFactored(std::uint8_t* out, int count, Fixed4 value, Fixed4 step, const RasterTexture* texture, Ramp tu,
                  Ramp tv, const RasterBlend& factors) {
    for (int i = 0; i < count; ++i, out += 4, value += step) {
        std::array<float, 4> s{}, d{};
        for (int k = 0; k < 4; ++k) s[k] = static_cast<float>(value[k] >> 16) / 255.0f;
        if (texture != nullptr) {
            const std::uint8_t* texel = texture->pixels + (tv.value >> 16) * texture->pitch + (tu.value >> 16) * 4;
            for (int k = 0; k < 4; ++k) s[k] *= static_cast<float>(texel[k]) / 255.0f;
            tu.value += tu.step, tv.value += tv.step;
        }
        for (int k = 0; k < 4; ++k) d[k] = static_cast<float>(out[k]) / 255.0f;
        for (int k = 0; k < 4; ++k) {
            const float v = s[k] * Factor(factors.src, s, d, k) + d[k] * Factor(factors.dst, s, d, k);
            out[k] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

// Draws the triangle's rows in [bandFirst, bandEnd); `factors`, when given, blends by them.
void FillTriangle(const RasterTarget& target, int bandFirst, int bandEnd, const SDL_Vertex& a, const SDL_Vertex& b,
                  const SDL_Vertex& c, const RasterTexture* texture, bool blend, const RasterBlend* factors) {
    // Corners top to bottom.
    std::array<const SDL_Vertex*, 3> v{&a, &b, &c};
    if (v[1]->position.y < v[0]->position.y) std::swap(v[0], v[1]);
    if (v[2]->position.y < v[1]->position.y) std::swap(v[1], v[2]);
    if (v[1]->position.y < v[0]->position.y) std::swap(v[0], v[1]);
    const SDL_FPoint p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
    const float d1x = p1.x - p0.x, d1y = p1.y - p0.y, d2x = p2.x - p0.x, d2y = p2.y - p0.y;
    const float cross = d1x * d2y - d2x * d1y;
    if (!(cross != 0.0f) || !std::isfinite(cross)) return;  // no area (or not a number)

    // Rows whose centres lie in [top, bottom): the band's part of them.
    const auto rows = static_cast<float>(target.height), columns = static_cast<float>(target.width);
    const int rowFirst = std::max(bandFirst, Ceil(std::clamp(p0.y - 0.5f, 0.0f, rows)));
    const int rowEnd = std::min(bandEnd, Ceil(std::clamp(p2.y - 0.5f, 0.0f, rows)));
    if (rowFirst >= rowEnd) return;
    const Edge longEdge = MakeEdge(p0, p2), upperEdge = MakeEdge(p0, p1), lowerEdge = MakeEdge(p1, p2);
    // The middle corner lies right of the long edge when the cross product is positive.
    const bool shortOnRight = cross > 0.0f;

    const auto plane = [&](float q0, float q1, float q2) {
        const float e1 = q1 - q0, e2 = q2 - q0;
        return Plane{q0, (e1 * d2y - e2 * d1y) / cross, (e2 * d1x - e1 * d2x) / cross};
    };
    const auto channel = [&](int k) {
        const auto of = [k](const SDL_Vertex* vertex) {
            const SDL_Color& colour = vertex->color;
            return static_cast<float>(k == 0 ? colour.r : k == 1 ? colour.g : k == 2 ? colour.b : colour.a);
        };
        return plane(of(v[0]), of(v[1]), of(v[2]));
    };
    ColourPlanes colour{};
    for (int k = 0; k < 4; ++k) {
        const Plane p = channel(k);
        colour.at[k] = p.at, colour.dx[k] = p.dx, colour.dy[k] = p.dy;
    }
    colour.step = __builtin_convertvector(colour.dx * kFixedOne, Fixed4);
    const SDL_Color& c0 = v[0]->color;
    const auto same = [](const SDL_Color& x, const SDL_Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    const bool uniform = same(c0, v[1]->color) && same(c0, v[2]->color);
    // Colour that changes only down the triangle (a vertical gradient, a horizontal band of a
    // frame) is one colour per row, filled as such when it moves less than half a step across
    // the whole target.
    bool flatRows = true;
    for (int k = 0; k < 4; ++k) flatRows = flatRows && std::abs(colour.dx[k]) * static_cast<float>(target.width) < 0.5f;
    Plane u, w;
    float uHigh = 0.0f, vHigh = 0.0f;
    if (texture != nullptr) {
        const auto tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
        u = plane(v[0]->tex_coord.x * tw, v[1]->tex_coord.x * tw, v[2]->tex_coord.x * tw);
        w = plane(v[0]->tex_coord.y * th, v[1]->tex_coord.y * th, v[2]->tex_coord.y * th);
        // Nearest texel, clamped to the texture: coordinates stay below its last texel's end.
        uHigh = tw - 1.0f / 256.0f;
        vHigh = th - 1.0f / 256.0f;
    }
    const std::uint32_t packed = Pack(c0.r, c0.g, c0.b, c0.a);

    for (int y = rowFirst; y < rowEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        const float along = CrossingAt(longEdge, yc);
        const float across = CrossingAt(yc < p1.y ? upperEdge : lowerEdge, yc);
        const float left = shortOnRight ? along : across;
        const float right = shortOnRight ? across : along;
        const int first = Ceil(std::clamp(left - 0.5f, 0.0f, columns));
        const int end = Ceil(std::clamp(right - 0.5f, 0.0f, columns));
        if (first >= end) continue;
        const int count = end - first;
        std::uint8_t* out = target.pixels + y * target.pitch + static_cast<std::ptrdiff_t>(first) * 4;
        // Plane offsets from the first corner to this span's first pixel centre.
        const float ox = static_cast<float>(first) + 0.5f - p0.x;
        const float oy = yc - p0.y;

        if (factors != nullptr) {
            const bool textured = texture != nullptr;
            FillFactored(out, count, colour.At(ox, oy), colour.step, texture,
                         textured ? ClampedRamp(u, ox, oy, count, uHigh) : Ramp{},
                         textured ? ClampedRamp(w, ox, oy, count, vHigh) : Ramp{}, *factors);
            continue;
        }
        if (texture == nullptr && (uniform || flatRows)) {
            std::uint32_t fill = packed;
            if (!uniform) {
                // One colour for the row: its value half-way along the span.
                const Fixed4 middle = colour.At(ox + 0.5f * static_cast<float>(count - 1), oy) >> 16;
                fill = Pack(static_cast<std::uint8_t>(middle[0]), static_cast<std::uint8_t>(middle[1]),
                            static_cast<std::uint8_t>(middle[2]), static_cast<std::uint8_t>(middle[3]));
            }
            const auto alphaByte = static_cast<std::uint8_t>(fill >> 24);
            if (!blend || alphaByte == 255) {
                std::fill_n(reinterpret_cast<std::uint32_t*>(out), count, fill);
                continue;
            }
            if (alphaByte == 0) continue;
            const Lanes source = Load(reinterpret_cast<const std::uint8_t*>(std::array<std::uint32_t, 2>{fill, fill}.data()));
            const Lanes alpha = AlphaOf(source);
            const Lanes premultiplied = (source | kAlphaLanes) * alpha;
            const Lanes keep = kAll(255) - alpha;
            ForPairs(out, count, [&](std::uint8_t* two) { StoreBytes(two, Div255(premultiplied + Load(two) * keep)); });
            continue;
        }
        Fixed4 firstOfPair = colour.At(ox, oy);
        Fixed4 second = firstOfPair + colour.step;
        const Fixed4 step2 = colour.step + colour.step;
        if (texture == nullptr) {
            ForPairs(out, count, [&](std::uint8_t* two) {
                const Lanes source = Pair(firstOfPair, second);
                firstOfPair += step2;
                second += step2;
                if (!blend) return Store(two, source);
                StoreBytes(two, BlendOver(Load(two), source));
            });
            continue;
        }
        Ramp tu = ClampedRamp(u, ox, oy, count, uHigh);
        Ramp tv = ClampedRamp(w, ox, oy, count, vHigh);
        const bool white = uniform && c0.r == 255 && c0.g == 255 && c0.b == 255 && c0.a == 255;
        // The odd last pixel's partner repeats it: the texel read stays inside the span.
        int remaining = count;
        ForPairs(out, count, [&](std::uint8_t* two) {
            std::uint32_t texels[2];
            std::memcpy(&texels[0], texture->pixels + (tv.value >> 16) * texture->pitch + (tu.value >> 16) * 4, 4);
            if (remaining > 1) tu.value += tu.step, tv.value += tv.step;
            std::memcpy(&texels[1], texture->pixels + (tv.value >> 16) * texture->pitch + (tu.value >> 16) * 4, 4);
            tu.value += tu.step, tv.value += tv.step;
            remaining -= 2;
            const Fixed4 tintFirst = firstOfPair, tintSecond = second;
            firstOfPair += step2;
            second += step2;
            if ((texels[0] | texels[1]) >> 24 == 0) return;  // both clear: nothing changes
            Lanes source = Load(reinterpret_cast<const std::uint8_t*>(texels));
            if (!white) source = Div255(source * Pair(tintFirst, tintSecond));
            StoreBytes(two, Opaque(source) ? source : BlendOver(Load(two), source));
        });
    }
}

}  // namespace

int Rasterizer::DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u)) - 1;
}

Rasterizer::Rasterizer(int threads) : m_workers(std::max(threads, 0)) {}

void Rasterizer::Begin(const RasterTarget& target) {
    m_target = target;
    m_commands.clear();
    m_vertices.clear();
    m_rows.clear();
}

void Rasterizer::Clear(SDL_Color colour) {
    if (m_target.pixels == nullptr) return;
    m_commands.push_back({.first = 0, .count = 0, .colour = colour});
}

void Rasterizer::DrawTriangles(std::span<const SDL_Vertex> vertices, const RasterTexture* texture, bool blend) {
    Keep({.blend = blend}, vertices, texture);
}

void Rasterizer::DrawTriangles(std::span<const SDL_Vertex> vertices, const RasterTexture* texture,
                               const RasterBlend& factors) {
    Keep({.blend = true, .factored = true, .factors = factors}, vertices, texture);
}

void Rasterizer::Keep(Command command, std::span<const SDL_Vertex> vertices, const RasterTexture* texture) {
    if (m_target.pixels == nullptr || vertices.size() < 3) return;
    if (texture != nullptr && (texture->pixels == nullptr || texture->width <= 0 || texture->height <= 0)) return;
    command.first = m_vertices.size();
    command.count = vertices.size() / 3 * 3;
    if (texture != nullptr) command.texture = *texture, command.textured = true;
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(command.count));
    for (std::size_t i = 0; i < command.count; i += 3) {
        const float y0 = vertices[i].position.y, y1 = vertices[i + 1].position.y, y2 = vertices[i + 2].position.y;
        const float top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
        // Not a number in either leaves the range empty; FillTriangle drops the rest.
        const auto row = [this](float y) {
            return static_cast<int>(std::clamp(y, -1.0f, static_cast<float>(m_target.height) + 1.0f));
        };
        m_rows.push_back(top <= bottom ? std::array<int, 2>{row(top) - 1, row(bottom) + 1} : std::array<int, 2>{1, 0});
    }
    m_commands.push_back(command);
}

void Rasterizer::Finish() {
    if (m_commands.empty() || m_target.pixels == nullptr || m_target.height <= 0) return;
    // More bands than threads: a band full of glass and one of plain backdrop even out.
    constexpr int kBands = 16;
    const int bandRows = (m_target.height + kBands - 1) / kBands;
    const int bands = (m_target.height + bandRows - 1) / bandRows;
    m_workers.Run(bands, [this, bandRows](int band) { RunBand(band, bandRows); });
    m_commands.clear();
    m_vertices.clear();
    m_rows.clear();
}

void Rasterizer::RunBand(int band, int bandRows) const {
    const int first = band * bandRows;
    const int end = std::min(m_target.height, first + bandRows);
    for (const Command& command : m_commands) {
        if (command.count == 0) {
            const SDL_Color c = command.colour;
            const std::uint32_t packed = Pack(c.r, c.g, c.b, c.a);
            for (int y = first; y < end; ++y) {
                std::fill_n(reinterpret_cast<std::uint32_t*>(m_target.pixels + y * m_target.pitch), m_target.width, packed);
            }
            continue;
        }
        const RasterTexture* texture = command.textured ? &command.texture : nullptr;
        for (std::size_t i = command.first; i < command.first + command.count; i += 3) {
            const std::array<int, 2>& rows = m_rows[i / 3];
            if (rows[1] < first || rows[0] >= end) continue;
            FillTriangle(m_target, first, end, m_vertices[i], m_vertices[i + 1], m_vertices[i + 2], texture, command.blend,
                         command.factored ? &command.factors : nullptr);
        }
    }
}

}  // namespace Render
