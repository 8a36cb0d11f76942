#pragma once
// Fills triangles into a block of RGBA32 pixels on the CPU, with the same meaning as SDL's
// geometry call: vertex colours interpolated across the triangle and multiplied into the
// nearest texel of an optional texture; blending is source-over on colour and alpha. Used in
// place of SDL's software renderer for the scene, which allocates and blits a surface for every
// blended triangle.
//
// Coverage follows one rule so that triangles sharing an edge never paint a pixel twice (no
// seams or doubled alpha in glass made of strips): a pixel belongs to a triangle when its centre
// lies inside, or on a left or top edge. Rows and spans are found per scanline from each edge's
// upper end, so both triangles of a shared edge compute the very same crossing.
//
// The target is borrowed for the frame (Begin to the last call); nothing is kept between
// frames but scratch space. Main thread only.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace Render {

// Borrowed RGBA32 pixels (bytes r, g, b, a): `pitch` bytes from one row to the next.
struct RasterTarget {
    std::uint8_t* pixels = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
};

// A texture to sample: row 0 is where texture coordinate v = 0 lands, as in SDL.
struct RasterTexture {
    const std::uint8_t* pixels = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
};

class Rasterizer {
public:
    void Begin(const RasterTarget& target) { m_target = target; }
    const RasterTarget& Target() const { return m_target; }

    // Every pixel set to `colour`, alpha included.
    void Clear(SDL_Color colour);
    // Triangles from each three vertices in turn (either winding). `blend` false writes colours
    // as they are; a texture always blends by its texels' alpha, as SDL's blended textures do.
    void DrawTriangles(std::span<const SDL_Vertex> vertices, const RasterTexture* texture, bool blend);

private:
    void DrawTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const RasterTexture* texture,
                      bool blend);

    RasterTarget m_target;
};

}  // namespace Render
