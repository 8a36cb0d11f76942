#pragma once
// Paints a picture from layers of shapes, back to front: each layer fills its shape and
// draws a darker band just inside its edge, so every part keeps its own outline. The
// union of the layers is the picture: alpha 255 there, 0 elsewhere (the game keeps its own
// states in alpha and shows the colours as they are). A faint grain makes it read as sand.

#include "platform/engine/graphics/ImageFile.h"
#include "platform/math/Color.h"
#include "tools/pictures/Shape2D.h"

#include <cstdint>
#include <vector>

namespace Tools {

class PicturePainter {
public:
    static constexpr float kOutline = 3.5f;  // pixels
    // The guide's line reaches this far inside and outside the picture's edge, pixels.
    static constexpr float kGuideInside = 3.0f;
    static constexpr float kGuideOutside = 2.5f;
    static constexpr Engine::Color32 kGuideColour{96, 66, 60, 255};
    static constexpr std::uint8_t kGuideTint = 44;  // the inside's alpha

    // The outline is the fill darkened; width 0 paints the fill alone (highlights, pupils).
    void Add(Shape2D shape, Engine::Color32 fill, float outlineWidth = kOutline);
    void Add(Shape2D shape, Engine::Color32 fill, Engine::Color32 outline, float outlineWidth);

    // `seed` varies the grain between pictures.
    Engine::ImageData Paint(int width, int height, std::uint32_t seed) const;
    // What the player is to draw, shown under the picture while it is blank: the outline of
    // the picture's opaque pixels as a bold dark line astride its edge, and its inside faintly
    // tinted. Taken from the painted pixels, so parts that only touch make no line between them.
    static Engine::ImageData PaintGuide(const Engine::ImageData& picture);

    static Engine::Color32 Darker(Engine::Color32 colour);

private:
    std::vector<ShapeLayer> m_layers;
};

}  // namespace Tools
