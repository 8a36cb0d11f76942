/*
 * Mirrors engine textures into SDL textures on demand. Get finds or adds the entry for a texture,
 * has Create build the SDL side when it is missing or the size differs, and passes Upload the
 * whole picture or just the changed part. Bind has to come first, as Get returns null until a
 * renderer is set. Entries hold raw SDL pointers, so Create, Collect and Clear each destroy the
 * texture before dropping the pointer.
 */
#include "platform/render/TextureCache.h"

#include "platform/data/Debug.h"

#include <SDL.h>

namespace Render {

void TextureCache::Bind(SDL_Renderer* renderer) {
    if (renderer == m_renderer) return;
    Clear();
    m_renderer = renderer;
}

SDL_Texture* TextureCache::Get(Engine::Texture2D& texture) {
    if (m_renderer == nullptr || texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    Entry& entry = m_entries[texture.InstanceId()];
    // A refusal sticks, even if the size changes later, until Clear or Collect removes the entry.
    if (entry.failed) return nullptr;
    if (entry.sdl == nullptr || entry.width != texture.Width() || entry.height != texture.Height()) {
        if (!Create(entry, texture)) return nullptr;
        // Taken and discarded, or the next Get would send the same pixels again.
        texture.TakeDirtyRect();  // the whole picture goes up below
        Upload(entry, texture, {0, 0, texture.Width(), texture.Height()});
    } else if (const Engine::PixelRect dirty = texture.TakeDirtyRect(); !dirty.Empty()) {
        Upload(entry, texture, dirty);
    }
    if (entry.filter != texture.FilterMode()) {
        entry.filter = texture.FilterMode();
        SDL_SetTextureScaleMode(entry.sdl, entry.filter == Engine::FilterMode::Point ? SDL_ScaleModeNearest
                                                                                      : SDL_ScaleModeLinear);
    }
    return entry.sdl;
}

bool TextureCache::Create(Entry& entry, Engine::Texture2D& texture) {
    if (entry.sdl != nullptr) SDL_DestroyTexture(entry.sdl);
    // Set before SDL can refuse: Collect erases entries with an empty handle, and losing a failed
    // one would bring back the retry and its log line.
    entry.texture = &texture;
    entry.width = texture.Width();
    entry.height = texture.Height();
    // Readable textures are the ones the game paints into: streaming suits frequent updates.
    const int access = texture.IsReadable() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    entry.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, access, entry.width, entry.height);
    if (entry.sdl == nullptr) {
        Engine::Debug::LogError("Render: cannot make a {}x{} texture for '{}': {}", entry.width, entry.height,
                                texture.Name(), SDL_GetError());
        entry.failed = true;
        return false;
    }
    SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
    entry.filter = texture.FilterMode();
    SDL_SetTextureScaleMode(entry.sdl, entry.filter == Engine::FilterMode::Point ? SDL_ScaleModeNearest
                                                                                  : SDL_ScaleModeLinear);
    return true;
}

// Engine rows run bottom-up and so do the SDL texture's: texture row y holds engine row y, and
// uv (0, 0) lands on the engine's lower-left pixel without a flip.
void TextureCache::Upload(Entry& entry, const Engine::Texture2D& texture, const Engine::PixelRect& rect) {
    const auto pixels = texture.GetPixelData();
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    // Skips rect.y full rows, then rect.x pixels: with width 100 and a rectangle at (10, 2), it
    // starts at pixel 210. The pitch below is likewise the full row, not the rectangle's width.
    const Engine::Color32* first = pixels.data() + static_cast<std::size_t>(rect.y) * entry.width + rect.x;
    if (SDL_UpdateTexture(entry.sdl, &area, first, entry.width * static_cast<int>(sizeof(Engine::Color32))) != 0) {
        Engine::Debug::LogError("Render: texture upload for '{}' failed: {}", texture.Name(), SDL_GetError());
        return;
    }
    // Reached only when SDL took the pixels, so failed uploads are not counted.
    ++m_uploadCount;
    m_uploadedPixels += static_cast<long long>(rect.width) * rect.height;
}

void TextureCache::Collect() {
    std::erase_if(m_entries, [](const auto& item) {
        const Entry& entry = item.second;
        if (entry.texture) return false;
        if (entry.sdl != nullptr) SDL_DestroyTexture(entry.sdl);
        return true;
    });
}

// Also forgets failed entries, so they get another try; the bound renderer and the upload counters
// stay.
void TextureCache::Clear() {
    for (auto& [id, entry] : m_entries) {
        if (entry.sdl != nullptr) SDL_DestroyTexture(entry.sdl);
    }
    m_entries.clear();
}

}  // namespace Render
