#pragma once
// A view's screen triangles, drawn far to near (painter's order; there is no depth buffer) in
// batches of one texture and one blending. Equal depths keep the order they were pushed in;
// at equal depth see-through triangles go over opaque ones. Blending is switched on only for
// batches that need it (the software renderer's fast path for the rest).
//
// Two ways to fill: SDL's geometry call (hardware renderers), or our own Rasterizer (software
// renderers, whose geometry call allocates and blits a surface for each blended triangle): into
// the target's own pixels when the caller lends them, else into one streaming texture copied to
// the target. Both take the same sorted batches. The rasterizer reads texture pixels as they
// are, applied or not.
//
// Main thread only. Owns the SDL textures it makes: destroy it (or call ReleaseTextures) before
// the SDL_Renderer.

#include "platform/render/Rasterizer.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Texture2D;
}

namespace Render {

class TriangleBatcher {
public:
    enum class Fill {
        Auto,      // the rasterizer on software renderers, the geometry call elsewhere
        Geometry,  // SDL_RenderGeometry
        Raster,    // our Rasterizer
    };

    // `rasterThreads`: worker threads the rasterizer may use besides the caller.
    explicit TriangleBatcher(int rasterThreads) : m_rasterizer(rasterThreads) {}
    ~TriangleBatcher() { ReleaseTextures(); }
    TriangleBatcher(const TriangleBatcher&) = delete;
    TriangleBatcher& operator=(const TriangleBatcher&) = delete;

    // Once a frame, before any view: textures are made with `renderer`, and the counts restart.
    void StartFrame(SDL_Renderer* renderer);
    // A view of viewWidth x viewHeight pixels with no triangles yet; `clears` fills it with
    // `background` first. The rasterizer fills only views that clear: its canvas replaces what
    // is under it. `target`, when given, is the surface the renderer draws into; an RGBA32 one
    // of the view's size is where the rasterizer then draws, with no canvas.
    void BeginView(SDL_Renderer* renderer, int viewWidth, int viewHeight, bool clears, SDL_Color background,
                   SDL_Surface* target = nullptr);
    // `transparent` sorts the triangle with the see-through ones; `depth` is its distance along
    // the view direction.
    void Push(bool transparent, Engine::Texture2D* texture, const SDL_Vertex& a, const SDL_Vertex& b,
              const SDL_Vertex& c, float depth) {
        const auto first = static_cast<std::uint32_t>(m_vertices.size());
        m_vertices.push_back(a);
        m_vertices.push_back(b);
        m_vertices.push_back(c);
        auto& pass = transparent ? m_transparent : m_opaque;
        pass.push_back({depth, static_cast<std::uint32_t>(pass.size()), first, texture});
    }
    // Draws what was pushed since BeginView.
    void EndView(SDL_Renderer* renderer);

    // Frees the SDL textures; the next frame makes them again.
    void ReleaseTextures();
    void SetFill(Fill fill) { m_fill = fill; }
    const TextureCache& Textures() const { return m_textures; }
    // Since StartFrame: triangles drawn, and batches sent to SDL (geometry, or one rectangle for
    // an aligned quad, or the canvas).
    int Triangles() const { return m_triangles; }
    int DrawCalls() const { return m_drawCalls; }

private:
    struct Triangle {
        float depth;           // the sort key
        std::uint32_t order;   // submission order: a stable tie-break
        std::uint32_t vertex;  // first of three in m_vertices
        Engine::Texture2D* texture;
    };

    bool UseRaster(SDL_Renderer* renderer, bool clears) const;
    // Points the rasterizer at `target` when it can take the view, else at the canvas (made or
    // remade at the view size), locked.
    bool BeginCanvas(SDL_Renderer* renderer, SDL_Surface* target);
    void DrawPass(SDL_Renderer* renderer, std::vector<Triangle>& pass);
    void FlushRaster(Engine::Texture2D* texture, bool blended);
    // m_batch's rectangle when it is one screen-aligned quad (of one colour, if asked).
    std::optional<SDL_FRect> BatchRect(bool oneColour = true) const;
    // Draws m_batch as one rectangle when it is a screen-aligned quad; false if it is not.
    bool DrawAsRect(SDL_Renderer* renderer, SDL_Texture* texture, bool blended) const;

    Fill m_fill = Fill::Auto;
    TextureCache m_textures;
    Rasterizer m_rasterizer;
    bool m_raster = false;                    // this view fills through the rasterizer
    bool m_direct = false;                    // ... straight into the lent target
    std::optional<SDL_Color> m_pendingClear;  // the canvas's clear, until the first batch
    SDL_Texture* m_canvas = nullptr;          // streaming, view-sized: the rasterizer's target
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_triangles = 0;
    int m_drawCalls = 0;

    // Reused from frame to frame: no allocation once they have grown.
    std::vector<SDL_Vertex> m_vertices;
    std::vector<Triangle> m_opaque;
    std::vector<Triangle> m_transparent;
    std::vector<SDL_Vertex> m_batch;
};

}  // namespace Render
