/*
 * Holds texture pixels in CPU memory and tracks which part of them still has to be uploaded. Pixel
 * writes end in MarkDirty, which grows m_changed; Apply merges that into m_dirty, and
 * TakeDirtyRect hands m_dirty out and empties it. A write therefore stays invisible to the
 * renderer's side until Apply runs. PNG data passes through FlipRows on the way in and out, so the
 * stored rows keep one orientation.
 */
#include "platform/engine/graphics/Texture2D.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cstddef>

namespace Engine {

// Only the filter mode is registered as a field; size and pixels come from the constructor,
// LoadFromFile or LoadImage.
bool RegisterTexture2D() {
    Reflect::RegisterEnum<FilterMode>(
        "FilterMode", {{"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}});
    return Reflect::Register<Texture2D>("Texture2D").Field("m_filterMode", &Texture2D::m_filterMode);
}

namespace {
const bool registered = RegisterTexture2D();

// PNG rows run top first, ours bottom first: the same swap both ways.
void FlipRows(std::vector<Color32>& pixels, int width, int height) {
    const auto w = static_cast<std::ptrdiff_t>(width);
    // The indices meet in the middle: with 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
    // A height of 0 starts bottom at -1, so nothing runs.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + top * w, pixels.begin() + (top + 1) * w, pixels.begin() + bottom * w);
    }
}
}  // namespace

PixelRect PixelRect::Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle must not take part in the min/max below, since its position would stretch
    // the result. Two empty ones give the zero rectangle.
    if (a.Empty()) return b.Empty() ? PixelRect{} : b;
    if (b.Empty()) return a;
    // For example, {2, 3, 1, 1} and {5, 1, 1, 1} span x 2 to 6 and y 1 to 4, giving {2, 1, 4, 3}.
    const int xMin = std::min(a.x, b.x);
    const int yMin = std::min(a.y, b.y);
    const int xMax = std::max(a.x + a.width, b.x + b.width);
    const int yMax = std::max(a.y + a.height, b.y + b.height);
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Texture2D::Texture2D(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {}

std::unique_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file, std::string& error) {
    ImageData image;
    if (!ImageFile::ReadPng(file, image, error)) return nullptr;
    auto texture = std::make_unique<Texture2D>();
    texture->SetName(file.stem().string());
    FlipRows(image.pixels, image.width, image.height);
    texture->m_width = image.width;
    texture->m_height = image.height;
    texture->m_pixels = std::move(image.pixels);
    return texture;
}

bool Texture2D::CheckReadable(const char* call) const {
    if (m_isReadable) return true;
    Debug::LogError("Texture2D.{}: texture '{}' is not readable; mark it readable to use its pixels", call, Name());
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    // The emptiness test must precede the clamps, whose upper bound would be -1 for a texture
    // without pixels.
    if (!CheckReadable("GetPixel") || m_pixels.empty()) return Color::Clear;
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return Color(m_pixels[static_cast<std::size_t>(y) * m_width + x]);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = Color32(color);
    MarkDirty({x, y, 1, 1});
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return m_pixels;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (!CheckReadable("SetPixels32")) return;
    if (pixels.size() != m_pixels.size()) {
        Debug::LogError("Texture2D.SetPixels32: texture '{}' is {} x {} ({} pixels), given {} pixels", Name(), m_width,
                        m_height, m_pixels.size(), pixels.size());
        return;
    }
    std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
    MarkDirty(FullRect());
}

std::span<Color32> Texture2D::GetWritablePixelData(const PixelRect& changed) {
    if (!CheckReadable("GetWritablePixelData")) return {};
    // Writes through the returned span cannot be observed, so the rectangle is recorded up front.
    // The caller writes first and calls Apply afterwards.
    MarkDirty(changed);
    return m_pixels;
}

void Texture2D::MarkDirty(const PixelRect& rect) {
    // On an 8 x 8 texture {6, 6, 4, 4} is clipped to {6, 6, 2, 2}. A rectangle wholly outside ends
    // with a size of zero or less, which Union ignores.
    const int xMin = std::max(rect.x, 0);
    const int yMin = std::max(rect.y, 0);
    const int xMax = std::min(rect.x + rect.width, m_width);
    const int yMax = std::min(rect.y + rect.height, m_height);
    m_changed = PixelRect::Union(m_changed, {xMin, yMin, xMax - xMin, yMax - yMin});
}

void Texture2D::Apply() {
    if (m_changed.Empty()) return;
    // Merging rather than assigning keeps earlier applied changes when several Apply calls happen
    // before the renderer takes the rectangle.
    m_dirty = PixelRect::Union(m_dirty, m_changed);
    m_changed = {};
    ++m_uploadCount;
}

PixelRect Texture2D::TakeDirtyRect() {
    PixelRect taken = m_dirty;
    m_dirty = {};
    return taken;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> png, std::string& error) {
    ImageData image;
    if (!ImageFile::DecodePng(png, image, error)) return false;
    FlipRows(image.pixels, image.width, image.height);
    m_width = image.width;
    m_height = image.height;
    m_pixels = std::move(image.pixels);
    m_isReadable = true;
    // The old rectangles refer to the previous size, so they are dropped before the whole new
    // image is marked. MarkDirty clips to m_width and m_height, which must already be the new
    // ones.
    m_changed = {};
    m_dirty = {};
    MarkDirty(FullRect());
    Apply();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    // The image holds a copy of the pixels, so flipping it leaves the texture's own rows alone.
    ImageData image{m_width, m_height, m_pixels};
    FlipRows(image.pixels, image.width, image.height);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ImageFile::EncodePng(image, bytes, error)) {
        Debug::LogError("Texture2D.EncodeToPNG: texture '{}': {}", Name(), error);
        return {};
    }
    return bytes;
}

}  // namespace Engine
