#pragma once
// Engine textures as SDL textures, one per Texture2D, keyed by the texture's instance id and
// watched through its handle. A texture is uploaded whole when first met or when its size
// changes, and after that only the rectangle Texture2D::TakeDirtyRect hands over.
//
// Ownership: the cache owns its SDL textures. It must be cleared or destroyed before the
// SDL_Renderer that made them. Main thread only.

#include "platform/engine/graphics/Texture2D.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Render {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The renderer new textures are made with; a different one clears the cache first (the old
    // renderer must still be alive then).
    void Bind(SDL_Renderer* renderer);
    SDL_Renderer* Bound() const { return m_renderer; }

    // The SDL texture for `texture`, brought up to date; null for an empty texture, without a
    // bound renderer, or when SDL refuses (logged once per texture).
    SDL_Texture* Get(Engine::Texture2D& texture);
    // Frees the SDL textures whose engine texture is gone. Once per frame, before drawing.
    void Collect();
    // Frees every SDL texture.
    void Clear();

    std::size_t Size() const { return m_entries.size(); }
    // SDL_UpdateTexture calls and the pixels they carried, since creation (tests, benchmarks).
    int UploadCount() const { return m_uploadCount; }
    long long UploadedPixels() const { return m_uploadedPixels; }

private:
    struct Entry {
        Engine::Handle<Engine::Texture2D> texture;
        SDL_Texture* sdl = nullptr;
        int width = 0;
        int height = 0;
        Engine::FilterMode filter = Engine::FilterMode::Bilinear;
        bool failed = false;  // SDL refused: not retried every frame
    };

    bool Create(Entry& entry, Engine::Texture2D& texture);
    void Upload(Entry& entry, const Engine::Texture2D& texture, const Engine::PixelRect& rect);

    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    int m_uploadCount = 0;
    long long m_uploadedPixels = 0;
};

}  // namespace Render
