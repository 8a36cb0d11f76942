#include "tools/pictures/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace Tools {

using Engine::Color32;

namespace {

// Premultiplied, so layers blend by plain sums.
struct Premultiplied {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    Premultiplied() = default;
    // Colour channels stay on the 0 to 255 scale while alpha becomes 0 to 1, which is why Paint
    // multiplies only alpha by 255 at the end.
    explicit Premultiplied(Color32 c)
        : r(c.r * c.a / 255.0f), g(c.g * c.a / 255.0f), b(c.b * c.a / 255.0f), a(c.a / 255.0f) {}

    Premultiplied Scaled(float k) const {
        Premultiplied p;
        p.r = r * k, p.g = g * k, p.b = b * k, p.a = a * k;
        return p;
    }
};

// How much of a pixel lies inside an edge `d` pixels from its centre (negative inside).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// Gives each clear pixel the alpha-weighted colour of the drawn pixels round it; a filter
// reads no further than the next pixel, so one ring is enough.
void PadEdges(Engine::ImageData& image) {
    const std::vector<Color32> painted = image.pixels;
    auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * image.width + x; };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (painted[index(x, y)].a != 0) continue;
            float r = 0.0f, g = 0.0f, b = 0.0f, weight = 0.0f;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, image.height - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, image.width - 1); ++nx) {
                    const Color32 n = painted[index(nx, ny)];
                    r += n.r * n.a;
                    g += n.g * n.a;
                    b += n.b * n.a;
                    weight += n.a;
                }
            }
            // Alpha stays 0, so a padded pixel adds no weight to its neighbours. Red 200 at alpha
            // 255 beside red 100 at alpha 51 gives (51000 + 5100) / 306, stored as 183. With no
            // drawn neighbour the weight is 0 and the pixel is left alone.
            if (weight > 0.0f) image.pixels[index(x, y)] = {Byte(r / weight), Byte(g / weight), Byte(b / weight), 0};
        }
    }
}

}  // namespace

void IconPainter::Add(Shape2D shape, Color32 fill) { Add(std::move(shape), fill, fill, 0.0f); }

void IconPainter::Add(Shape2D shape, Color32 fill, Color32 outline, float outlineWidth) {
    m_layers.push_back({std::move(shape), fill, outline, outlineWidth});
}

Engine::ImageData IconPainter::Paint(int size) const {
    // Pixels per drawing unit: distances are measured in the drawing and fade in pixels.
    const float scale = static_cast<float>(size) / kSize;
    Engine::ImageData image{size, size, {}};
    image.pixels.reserve(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Engine::Vector2 p((x + 0.5f) / scale, (y + 0.5f) / scale);
            Premultiplied sum;
            for (const ShapeLayer& layer : m_layers) {
                const float d = layer.shape(p) * scale;
                const float cover = Coverage(d);
                if (cover <= 0.0f) continue;
                // The fill starts `outlineWidth` inside the edge, fading in as the edge does.
                const float inner = layer.outlineWidth > 0.0f ? Coverage(d + layer.outlineWidth * scale) : 1.0f;
                const Premultiplied fill = Premultiplied(layer.fill).Scaled(inner * cover);
                const Premultiplied band = Premultiplied(layer.outline).Scaled((1.0f - inner) * cover);
                const float a = fill.a + band.a;
                sum.r = fill.r + band.r + sum.r * (1.0f - a);
                sum.g = fill.g + band.g + sum.g * (1.0f - a);
                sum.b = fill.b + band.b + sum.b * (1.0f - a);
                sum.a = a + sum.a * (1.0f - a);
            }
            const std::uint8_t alpha = Byte(sum.a * 255.0f);
            if (alpha == 0) {
                image.pixels.emplace_back();
                continue;
            }
            image.pixels.emplace_back(Byte(sum.r / sum.a), Byte(sum.g / sum.a), Byte(sum.b / sum.a), alpha);
        }
    }
    PadEdges(image);
    return image;
}

}  // namespace Tools
