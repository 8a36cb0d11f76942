#pragma once
// Fills triangles into a block of RGBA32 pixels on the CPU, with the same meaning as SDL's
// geometry call: vertex colours interpolated across the triangle and multiplied into the
// nearest texel of an optional texture; blending is source-over on colour and alpha. Used in
// place of SDL's software renderer for the scene, which allocates and blits a surface for every
// blended triangle. Triangles may also blend by the engine's blend factors (RasterBlend), a
// pixel at a time, for the few things that ask for other blending.
//
// Coverage follows one rule so that triangles sharing an edge never paint a pixel twice (no
// seams or doubled alpha in glass made of strips): a pixel belongs to a triangle when its centre
// lies inside, or on a left or top edge. Rows and spans are found per scanline from each edge's
// upper end, so both triangles of a shared edge compute the very same crossing.
//
// Drawing is kept until Finish, which splits the target into bands of rows drawn side by side
// by a few worker threads: each band runs every call in order, clipped to its rows, so the
// result is the same as drawing in one go. The target is borrowed from Begin to Finish;
// nothing is kept between frames but scratch space. Called from one thread.

#include "platform/engine/graphics/BlendMode.h"
#include "platform/render/WorkerPool.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// Blending by the engine's factors: colour = source x `src` + destination x `dst`, on every
// channel alpha included.
struct RasterBlend {
    Engine::BlendMode src = Engine::BlendMode::SrcAlpha;
    Engine::BlendMode dst = Engine::BlendMode::OneMinusSrcAlpha;
};

class Rasterizer {
public:
    // `threads` besides the caller share the drawing, each taking bands of rows in turn; the
    // picture is the same for any number.
    explicit Rasterizer(int threads = DefaultThreads());

    // A few for a large view, without taking every core of a small machine.
    static int DefaultThreads();

    void Begin(const RasterTarget& target);
    const RasterTarget& Target() const { return m_target; }

    // Calls are kept, in order, and carried out by Finish.
    // Every pixel set to `colour`, alpha included.
    void Clear(SDL_Color colour);
    // Triangles from each three vertices in turn (either winding), copied. `blend` false writes
    // colours as they are; a texture always blends by its texels' alpha, as SDL's blended
    // textures do. The texture's pixels are read at Finish.
    void DrawTriangles(std::span<const SDL_Vertex> vertices, const RasterTexture* texture, bool blend);
    // The same, blended by `factors` (texel times vertex colour as the source), a pixel at a
    // time: for the few things drawn so.
    void DrawTriangles(std::span<const SDL_Vertex> vertices, const RasterTexture* texture, const RasterBlend& factors);
    // Draws everything kept since Begin or the last Finish into the target.
    void Finish();

private:
    struct Command {
        std::size_t first = 0;  // in m_vertices
        std::size_t count = 0;  // vertices; 0 for a clear
        SDL_Color colour{};
        RasterTexture texture;
        bool textured = false;
        bool blend = false;
        bool factored = false;  // blended by `factors`
        RasterBlend factors;
    };

    void Keep(Command command, std::span<const SDL_Vertex> vertices, const RasterTexture* texture);

    void RunBand(int band, int bandRows) const;

    RasterTarget m_target;
    std::vector<Command> m_commands;
    std::vector<SDL_Vertex> m_vertices;
    // Per kept triangle: the first and last row its bounding box touches, so that a band
    // passes over the triangles outside it without setting them up.
    std::vector<std::array<int, 2>> m_rows;
    WorkerPool m_workers;
};

}  // namespace Render
