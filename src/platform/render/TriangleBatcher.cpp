#include "platform/render/TriangleBatcher.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/Texture2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Render {

void TriangleBatcher::StartFrame(SDL_Renderer* renderer) {
    m_triangles = 0;
    m_drawCalls = 0;
    m_textures.Bind(renderer);
    m_textures.Collect();
}

void TriangleBatcher::ReleaseTextures() {
    m_textures.Clear();
    if (m_canvas != nullptr) SDL_DestroyTexture(m_canvas);
    m_canvas = nullptr;
    m_canvasWidth = m_canvasHeight = 0;
}

void TriangleBatcher::BeginView(SDL_Renderer* renderer, int viewWidth, int viewHeight, bool clears,
                                SDL_Color background, SDL_Surface* target) {
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    m_raster = UseRaster(renderer, clears) && BeginCanvas(renderer, target);
    if (m_raster) {
        m_pendingClear = background;  // done by the first batch, unless it covers the view
    } else if (clears) {
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer);
    }
    m_vertices.clear();
    m_opaque.clear();
    m_transparent.clear();
}

void TriangleBatcher::EndView(SDL_Renderer* renderer) {
    // One painter's order for both: without a depth buffer, glass behind the sand drawn in a later
    // pass would cover the sand. At equal depth see-through things still go over opaque ones.
    const auto opaqueCount = static_cast<std::uint32_t>(m_opaque.size());
    for (Triangle triangle : m_transparent) {
        triangle.order += opaqueCount;
        m_opaque.push_back(triangle);
    }
    DrawPass(renderer, m_opaque);
    if (m_raster) {
        if (m_pendingClear) m_rasterizer.Clear(*m_pendingClear);
        m_pendingClear.reset();
        m_rasterizer.Finish();
        if (!m_direct) {
            SDL_UnlockTexture(m_canvas);
            SDL_RenderCopy(renderer, m_canvas, nullptr, nullptr);
            ++m_drawCalls;
        }
        m_rasterizer.Begin({});
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool TriangleBatcher::UseRaster(SDL_Renderer* renderer, bool clears) const {
    // The canvas replaces what is under it: a view that keeps the picture below draws by geometry.
    if (!clears) return false;
    if (m_fill != Fill::Auto) return m_fill == Fill::Raster;
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool TriangleBatcher::BeginCanvas(SDL_Renderer* renderer, SDL_Surface* target) {
    m_direct = target != nullptr && target->format->format == SDL_PIXELFORMAT_RGBA32 && target->w == m_viewWidth &&
               target->h == m_viewHeight && !SDL_MUSTLOCK(target);
    if (m_direct) {
        m_rasterizer.Begin({static_cast<std::uint8_t*>(target->pixels), target->pitch, m_viewWidth, m_viewHeight});
        return true;
    }
    if (m_canvas == nullptr || m_canvasWidth != m_viewWidth || m_canvasHeight != m_viewHeight) {
        if (m_canvas != nullptr) SDL_DestroyTexture(m_canvas);
        m_canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_viewWidth,
                                     m_viewHeight);
        m_canvasWidth = m_canvas != nullptr ? m_viewWidth : 0;
        m_canvasHeight = m_canvas != nullptr ? m_viewHeight : 0;
        if (m_canvas == nullptr) {
            Engine::Debug::LogError("Render: cannot make the {}x{} scene canvas: {}", m_viewWidth, m_viewHeight,
                                    SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_canvas, nullptr, &pixels, &pitch) != 0) return false;
    m_rasterizer.Begin({static_cast<std::uint8_t*>(pixels), pitch, m_viewWidth, m_viewHeight});
    return true;
}

void TriangleBatcher::DrawPass(SDL_Renderer* renderer, std::vector<Triangle>& pass) {
    // Far to near; equal depths keep the order they were submitted in.
    std::sort(pass.begin(), pass.end(), [](const Triangle& x, const Triangle& y) {
        return x.depth != y.depth ? x.depth > y.depth : x.order < y.order;
    });
    m_batch.clear();
    Engine::Texture2D* batchTexture = nullptr;
    bool batchBlended = false;
    const auto flush = [&] {
        if (m_batch.empty()) return;
        if (m_raster) {
            FlushRaster(batchTexture, batchBlended);
        } else if (SDL_Texture* sdl = batchTexture != nullptr ? m_textures.Get(*batchTexture) : nullptr;
                   sdl != nullptr || batchTexture == nullptr) {
            // Untextured opaque triangles need no blending, which is the software renderer's slow path.
            SDL_SetRenderDrawBlendMode(renderer, batchBlended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (!DrawAsRect(renderer, sdl, batchBlended)) {
                SDL_RenderGeometry(renderer, sdl, m_batch.data(), static_cast<int>(m_batch.size()), nullptr, 0);
            }
        }
        ++m_drawCalls;
        m_batch.clear();
    };
    for (const Triangle& triangle : pass) {
        // Blending only differs from replacing where a corner is not fully opaque.
        const SDL_Vertex* corners = &m_vertices[triangle.vertex];
        const bool blended = corners[0].color.a < 255 || corners[1].color.a < 255 || corners[2].color.a < 255;
        if (triangle.texture != batchTexture || blended != batchBlended) {
            flush();
            batchTexture = triangle.texture;
            batchBlended = blended;
        }
        m_batch.insert(m_batch.end(), m_vertices.begin() + triangle.vertex,
                       m_vertices.begin() + triangle.vertex + 3);
    }
    flush();
    m_triangles += static_cast<int>(pass.size());
}

void TriangleBatcher::FlushRaster(Engine::Texture2D* texture, bool blended) {
    if (m_pendingClear) {
        // A backdrop that covers the view opaquely makes the clear a wasted pass over the canvas.
        const std::optional<SDL_FRect> rect = texture == nullptr && !blended ? BatchRect(false) : std::nullopt;
        const bool covers = rect && rect->x <= 0.0f && rect->y <= 0.0f &&
                            rect->x + rect->w >= static_cast<float>(m_viewWidth) &&
                            rect->y + rect->h >= static_cast<float>(m_viewHeight);
        if (!covers) m_rasterizer.Clear(*m_pendingClear);
        m_pendingClear.reset();
    }
    if (texture == nullptr) {
        m_rasterizer.DrawTriangles(m_batch, nullptr, blended);
        return;
    }
    // Engine rows run bottom-up like the SDL textures': v = 0 is the engine's row 0.
    const auto pixels = texture->GetPixelData();
    const RasterTexture source{reinterpret_cast<const std::uint8_t*>(pixels.data()),
                               static_cast<std::ptrdiff_t>(texture->Width()) * 4, texture->Width(),
                               texture->Height()};
    if (pixels.size() != static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height())) return;
    m_rasterizer.DrawTriangles(m_batch, &source, blended);
}

std::optional<SDL_FRect> TriangleBatcher::BatchRect(bool oneColour) const {
    if (m_batch.size() != 6) return std::nullopt;
    const SDL_Color colour = m_batch[0].color;
    float x0 = m_batch[0].position.x, x1 = x0, y0 = m_batch[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : m_batch) {
        if (oneColour && (v.color.r != colour.r || v.color.g != colour.g || v.color.b != colour.b || v.color.a != colour.a)) {
            return std::nullopt;
        }
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (!(x1 > x0 && y1 > y0)) return std::nullopt;
    // Each triangle holds three distinct corners; the corners they leave out must be opposite,
    // so the two halves meet on a diagonal without overlapping.
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = m_batch[static_cast<std::size_t>(t * 3 + k)];
            const bool right = v.position.x == x1;
            const bool bottom = v.position.y == y1;
            if ((!right && v.position.x != x0) || (!bottom && v.position.y != y0)) return std::nullopt;
            seen |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3) return std::nullopt;
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

bool TriangleBatcher::DrawAsRect(SDL_Renderer* renderer, SDL_Texture* texture, bool blended) const {
    // The software renderer walks every pixel of each triangle's bounding box and, for textures,
    // samples per pixel; a screen-aligned quad (backdrops, the picture facing the camera) fills
    // or blits as one rectangle in a fraction of the time.
    const std::optional<SDL_FRect> rect = BatchRect();
    if (!rect) return false;
    const SDL_FRect target = *rect;
    const float x0 = target.x, y0 = target.y;
    const SDL_Color colour = m_batch[0].color;
    if (texture == nullptr) {
        if (blended) return false;  // blended fills keep the geometry path's exact edges
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        return SDL_RenderFillRectF(renderer, &target) == 0;
    }
    // Texture coordinates must follow the axes: u by x alone, v by y alone.
    float uLeft = 0.0f, uRight = 0.0f, vTop = 0.0f, vBottom = 0.0f;
    for (const SDL_Vertex& v : m_batch) {
        (v.position.x == x0 ? uLeft : uRight) = v.tex_coord.x;
        (v.position.y == y0 ? vTop : vBottom) = v.tex_coord.y;
    }
    for (const SDL_Vertex& v : m_batch) {
        if (v.tex_coord.x != (v.position.x == x0 ? uLeft : uRight) || v.tex_coord.y != (v.position.y == y0 ? vTop : vBottom))
            return false;
    }
    int texWidth = 0, texHeight = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texWidth, &texHeight) != 0) return false;
    const float u0 = std::min(uLeft, uRight) * static_cast<float>(texWidth);
    const float u1 = std::max(uLeft, uRight) * static_cast<float>(texWidth);
    const float v0 = std::min(vTop, vBottom) * static_cast<float>(texHeight);
    const float v1 = std::max(vTop, vBottom) * static_cast<float>(texHeight);
    // Whole texels inside the texture only: a blit cannot wrap or show part of a texel.
    const auto whole = [](float f) { return std::abs(f - std::round(f)) < 1e-3f; };
    if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1) || u0 < -0.5f || v0 < -0.5f ||
        u1 > static_cast<float>(texWidth) + 0.5f || v1 > static_cast<float>(texHeight) + 0.5f || u1 - u0 < 0.5f ||
        v1 - v0 < 0.5f)
        return false;
    const SDL_Rect source{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                          static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
    const int flip = (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
    // The geometry path samples the nearest texel; so does this blit.
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &scaleMode);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    const bool drawn = SDL_RenderCopyExF(renderer, texture, &source, &target, 0.0, nullptr,
                                         static_cast<SDL_RendererFlip>(flip)) == 0;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureScaleMode(texture, scaleMode);
    return drawn;
}

}  // namespace Render
