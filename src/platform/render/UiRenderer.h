#pragma once
// Draws the screen-space UI canvases over the 3D scene: Images as textured quads (or plain
// coloured panels without a sprite), Text through SDL2_ttf, and the meshes and skinned meshes
// under the canvases (the UI's 3D pass, through SceneRenderer::DrawScreenSpace: lit like the
// scene, each in its own painter's order, not faded by canvas groups). Order is the canvases'
// draw order (Canvas.h): by sorting order, then hierarchy order, later siblings on top, so a
// model after a panel's image draws over it. Each
// graphic's colour is multiplied by the CanvasGroup alpha above it; rotation and scale of
// the rect transforms are honoured (quads through SDL_RenderGeometry).
//
// Engine screen pixels have the origin bottom-left; SDL's top-left: y is flipped here.
// Text is rasterised at its font size times the element's world scale and kept in a small
// LRU keyed by size, style, text and colour, so steady HUD texts are not re-rendered; alpha
// is applied when drawing, so fades reuse the cached texture. The LRU is bounded in count and
// in pixels: a title scaling in renders a large texture at each size it passes, most of them
// never shown again. Sprite textures are uploaded when first met, and then only their dirty
// rectangle.
//
// Owns SDL textures of the renderer it last drew with: destroy it before that renderer.
// Main thread only.

#include "platform/engine/graphics/Texture2D.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/render/FontCache.h"
#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Render {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws every active screen-space canvas of the loaded and the kept scenes of the current runtime into
    // the renderer's current target, which is `viewWidth` x `viewHeight` (the engine's screen).
    // Lays out the canvases changed since their last layout first, so fields animated this
    // frame are drawn where they are.
    void Draw(SDL_Renderer* renderer, int viewWidth, int viewHeight);

    static constexpr std::size_t kTextCacheSize = 64;
    static constexpr std::size_t kTextCacheBytes = 1u << 20;  // the newest text is kept even when larger
    // How many times text has been rasterised (the cache's misses).
    long long TextRenders() const { return m_textRenders; }

private:
    struct TextEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    struct SpriteTexture {
        Engine::Handle<Engine::Texture2D> source;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    static std::size_t TextBytes(const TextEntry& entry) {
        return static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    }
    void Reset();
    void DropDeadTextures();
    void DrawImage(const Engine::UI::Image& image, float alpha);
    void DrawText(const Engine::UI::Text& text, float alpha);
    // The cached texture of a text; null when it cannot be rendered (no font, empty text).
    const TextEntry* TextTexture(const Engine::UI::Text& text, int pixelSize, Engine::Color32 colour);
    SDL_Texture* Upload(Engine::Texture2D& texture);

    SDL_Renderer* m_renderer = nullptr;
    int m_viewHeight = 0;
    FontCache m_fonts;
    SceneRenderer m_meshes{0};  // geometry only: it draws over the picture, never clears it
    std::list<TextEntry> m_texts;  // most recently used first
    std::size_t m_textBytes = 0;   // the pixels of m_texts
    std::unordered_map<std::string, std::list<TextEntry>::iterator> m_textIndex;
    std::unordered_map<std::uint64_t, SpriteTexture> m_sprites;  // by texture instance id
    long long m_textRenders = 0;
};

}  // namespace Render
