#pragma once
// Paints a HUD icon from layers of shapes, back to front, each laid over those under it by
// its alpha. Unlike the pictures, alpha is the icon's own: the HUD blends it over the scene,
// so edges fade over about a pixel, taken from each shape's distance at the pixel's centre.

#include "platform/engine/graphics/ImageFile.h"
#include "platform/math/Color.h"
#include "tools/pictures/Shape2D.h"

#include <vector>

namespace Tools {

class IconPainter {
public:
    void Add(Shape2D shape, Engine::Color32 fill);
    // `outline` in a band `outlineWidth` pixels wide just inside the edge; a clear fill
    // leaves the band alone, a stroke round the shape.
    void Add(Shape2D shape, Engine::Color32 fill, Engine::Color32 outline, float outlineWidth);

    static constexpr int kSize = 128;  // pixels a side the shapes are drawn on

    // `size` pixels a side, the drawing scaled to fit, its edges still fading over a pixel.
    // Clear pixels next to the drawing carry its colour there, so filtering fades the edge's
    // own colour out rather than blending in black.
    Engine::ImageData Paint(int size = kSize) const;

private:
    std::vector<ShapeLayer> m_layers;
};

}  // namespace Tools
