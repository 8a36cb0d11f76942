#pragma once
// A texture the game reads and writes: RGBA32 pixels kept on the CPU, with rows from the
// bottom row up (pixel (0, 0) is the lower-left corner; PNG files are flipped on load and
// save). Changes reach a renderer in two steps: writes widen the changed rectangle, and
// Apply() hands that rectangle over for upload; the renderer takes it with TakeDirtyRect().
// A renderer uploads the whole texture when it first meets it or its size changes, and only
// the dirty rectangle after that. Main thread only.

#include "platform/math/Color.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };

// Whole pixels from the lower-left corner (x, y); empty when either size is not positive.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both; an empty one adds nothing.
    static PixelRect Union(const PixelRect& a, const PixelRect& b);
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Texture2D : public Object {
public:
    Texture2D() = default;  // 0 x 0
    // Transparent black, readable.
    Texture2D(int width, int height);

    // A readable texture from a PNG file, named after the file; null with `error` on failure.
    static std::unique_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file, std::string& error);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Engine::FilterMode FilterMode() const { return m_filterMode; }
    void SetFilterMode(Engine::FilterMode mode) { m_filterMode = mode; }
    // The game's pixel calls (GetPixel, SetPixel, Get/SetPixels32, the writable span,
    // EncodeToPNG) log an error and do nothing on a texture that is not readable.
    bool IsReadable() const { return m_isReadable; }
    void SetReadable(bool readable) { m_isReadable = readable; }

    // Coordinates outside the texture are clamped to its edge; clear for a 0 x 0 texture.
    Color GetPixel(int x, int y) const;
    // Outside the texture does nothing.
    void SetPixel(int x, int y, const Color& color);
    std::vector<Color32> GetPixels32() const;  // a copy, bottom row first
    // Exactly Width() * Height() pixels, bottom row first; other counts log an error.
    void SetPixels32(std::span<const Color32> pixels);

    // Zero-copy access, bottom row first, valid until the size changes. Readable or not:
    // renderers read it.
    std::span<const Color32> GetPixelData() const { return m_pixels; }
    // For writing in place: the caller changes only pixels inside `changed`, which widens the
    // changed rectangle. Empty when not readable.
    std::span<Color32> GetWritablePixelData(const PixelRect& changed);
    std::span<Color32> GetWritablePixelData() { return GetWritablePixelData(FullRect()); }
    // Widens the changed rectangle (clipped to the texture).
    void MarkDirty(const PixelRect& rect);

    // Hands the changes since the last Apply to the renderer; without changes it does nothing.
    void Apply();
    // The renderer's side: the union of applied changes not yet uploaded; clears it.
    PixelRect TakeDirtyRect();
    // How many Apply calls handed changes over (tests).
    int UploadCount() const { return m_uploadCount; }

    // Replaces size and pixels with a PNG image, readable, and applies. False with `error`
    // (the texture unchanged) when the bytes are not a PNG.
    bool LoadImage(std::span<const std::uint8_t> png, std::string& error);
    // The pixels as a PNG file's bytes; empty (with a logged error) for an empty or unreadable texture.
    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    friend bool RegisterTexture2D();

    PixelRect FullRect() const { return {0, 0, m_width, m_height}; }
    bool CheckReadable(const char* call) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<Color32> m_pixels;
    Engine::FilterMode m_filterMode = Engine::FilterMode::Bilinear;
    bool m_isReadable = true;
    PixelRect m_changed;  // since the last Apply
    PixelRect m_dirty;    // applied, not yet taken by a renderer
    int m_uploadCount = 0;
};

}  // namespace Engine
