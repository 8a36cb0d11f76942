#include "tools/pictures/PicturePainter.h"

#include <algorithm>
#include <cmath>

namespace Tools {

using Engine::Color32;
using Engine::Vector2;

namespace {

constexpr int kSamples = 4;  // per side of a pixel, for smooth edges between colours

// A well-mixed hash of a pixel, the same on every run.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

Color32 PicturePainter::Darker(Color32 colour) {
    // Darker and a little warmer, as wet sand looks.
    return {Byte(colour.r * 0.58f), Byte(colour.g * 0.52f), Byte(colour.b * 0.52f), 255};
}

void PicturePainter::Add(Shape2D shape, Color32 fill, float outlineWidth) {
    Add(std::move(shape), fill, Darker(fill), outlineWidth);
}

void PicturePainter::Add(Shape2D shape, Color32 fill, Color32 outline, float outlineWidth) {
    m_layers.push_back({std::move(shape), fill, outline, outlineWidth});
}

Engine::ImageData PicturePainter::Paint(int width, int height, std::uint32_t seed) const {
    Engine::ImageData image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    // Transparent pixels carry the first outline's colour, so filtering at the edge blends
    // towards the outline rather than black.
    const Color32 outside = m_layers.empty() ? Color32() : Color32{m_layers[0].outline.r, m_layers[0].outline.g,
                                                                   m_layers[0].outline.b, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0.0f, g = 0.0f, b = 0.0f;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vector2 p(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
                    // The front-most layer that holds the sample colours it.
                    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
                        const float d = layer->shape(p);
                        if (d >= 0.0f) continue;
                        const Color32 c = d > -layer->outlineWidth ? layer->outline : layer->fill;
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        ++covered;
                        break;
                    }
                }
            }
            if (covered * 2 < kSamples * kSamples) {
                image.pixels.push_back(outside);
                continue;
            }
            const float grain = 1.0f + 0.07f * (static_cast<float>(Hash(x, y, seed) % 2001u) / 1000.0f - 1.0f);
            const float k = grain / covered;
            image.pixels.push_back({Byte(r * k), Byte(g * k), Byte(b * k), 255});
        }
    }
    return image;
}

Engine::ImageData PicturePainter::PaintGuide(const Engine::ImageData& picture) {
    const int width = picture.width, height = picture.height;
    auto inside = [&](int x, int y) {
        return picture.pixels[static_cast<std::size_t>(y) * width + x].a > 0;
    };
    // Beyond this many pixels from the edge only the side matters.
    const int reach = static_cast<int>(std::ceil(std::max(kGuideInside, kGuideOutside))) + 2;
    Engine::ImageData image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance to the edge, negative inside: from this pixel's centre to the nearest
            // pixel of the other side's, less half a pixel.
            const bool in = inside(x, y);
            float nearest = static_cast<float>(reach);
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int u = x + dx, v = y + dy;
                    const bool other = u < 0 || v < 0 || u >= width || v >= height ? in : inside(u, v) != in;
                    if (other) nearest = std::min(nearest, std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
                }
            }
            const float d = (in ? -1.0f : 1.0f) * (nearest - 0.5f);
            float alpha = static_cast<float>(kGuideTint);
            if (!in || d > -kGuideInside) {
                // Full on the line, fading over a pixel at its outer edge and to the tint inside.
                alpha = 255.0f * std::clamp(kGuideOutside + 0.5f - d, 0.0f, 1.0f);
                if (d < -kGuideInside + 1.0f) alpha = std::max(alpha * (kGuideInside + d), static_cast<float>(kGuideTint));
            }
            image.pixels.push_back({kGuideColour.r, kGuideColour.g, kGuideColour.b, Byte(alpha)});
        }
    }
    return image;
}

}  // namespace Tools
