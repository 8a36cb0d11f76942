/*
 * Paints the screen-space canvases with SDL, in one pass per Draw call. Draw gathers graphics and
 * meshes from the scene tree, sorts them by sorting order and hands each to DrawImage, DrawText or
 * the mesh renderer. Images and text become quads in the element's local space, y up, and DrawQuad
 * alone turns them into SDL's y-down pixels. Textures are kept between frames in two caches, one
 * for uploaded sprites and one for rendered strings. DrawImage, DrawText and their helpers rely on
 * the renderer and view height that Draw stores first.
 */
#include "platform/render/UiRenderer.h"

#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Render {

namespace {

using Engine::UI::TextAnchor;

// A rectangle in an element's local space and the part of a texture it shows: u left to
// right, v (SDL's, 0 at the top) at its bottom and top edges.
struct Quad {
    // y grows upward here, so y0 is the bottom edge and pairs with vBottom. The defaults show a
    // whole texture upright, which is what the text quads use.
    float x0, y0, x1, y1;
    float u0 = 0.0f, u1 = 1.0f, vBottom = 1.0f, vTop = 0.0f;
};

// Only alpha is scaled. Red, green and blue stay unmultiplied, as SDL_BLENDMODE_BLEND expects.
SDL_Color ToSdl(Engine::Color colour, float alpha) {
    colour.a *= alpha;
    const Engine::Color32 c(colour);
    return {c.r, c.g, c.b, c.a};
}

// Both helpers rely on the anchors being numbered row by row in threes: value 5 gives column 2 and
// row 1, the right of the middle row.
int Column(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }     // 0 upper, 1 middle, 2 lower

// The nine parts of a sliced image over `whole` (the sprite's texture coordinates already
// set): corners at the border's size, edges stretched one way, the middle both ways. A
// rectangle smaller than the borders shrinks them alike, so the corners still meet.
std::vector<Quad> SlicedParts(const Engine::Sprite& sprite, const Quad& whole) {
    const Engine::Vector4 border = sprite.Border();  // left, bottom, right, top in pixels
    // Local units per border pixel: 1 at 100 pixels per unit, 2 at 50. A zero or negative setting
    // counts as 100, which also avoids dividing by zero.
    const float toUnits = 100.0f / (sprite.PixelsPerUnit() > 0.0f ? sprite.PixelsPerUnit() : 100.0f);
    float left = border.x * toUnits, bottom = border.y * toUnits, right = border.z * toUnits, top = border.w * toUnits;
    const float width = whole.x1 - whole.x0;
    const float height = whole.y1 - whole.y0;
    // Borders of 20 and 40 in a width of 30 give k = 0.5, so they become 10 and 20 and the middle
    // column has no width left.
    if (left + right > width && left + right > 0.0f) {
        const float k = width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > height && bottom + top > 0.0f) {
        const float k = height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Engine::Rect s = sprite.Rect();
    // Texture coordinate per sprite pixel. dv comes out negative because v falls as y rises. An
    // empty sprite gets 0 instead of a division by zero.
    const float du = s.width > 0.0f ? (whole.u1 - whole.u0) / s.width : 0.0f;
    const float dv = s.height > 0.0f ? (whole.vTop - whole.vBottom) / s.height : 0.0f;
    const float xs[4] = {whole.x0, whole.x0 + left, whole.x1 - right, whole.x1};
    const float ys[4] = {whole.y0, whole.y0 + bottom, whole.y1 - top, whole.y1};
    // These use the border in sprite pixels, not the shrunken sizes above, so a squeezed corner
    // still shows its whole piece of the picture.
    const float us[4] = {whole.u0, whole.u0 + border.x * du, whole.u1 - border.z * du, whole.u1};
    const float vs[4] = {whole.vBottom, whole.vBottom + border.y * dv, whole.vTop - border.w * dv, whole.vTop};
    std::vector<Quad> parts;
    parts.reserve(9);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Drops parts without area: a border of 0 removes its row or column, and so does a
            // middle squeezed to nothing.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            parts.push_back({xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], us[column + 1], vs[row],
                             vs[row + 1]});
        }
    }
    return parts;
}

// Cuts a Filled image's quad down to its fill amount. Radial fills are cut like horizontal
// ones: no content uses them.
void ApplyFill(const Engine::UI::Image& image, Quad& q) {
    // Position and texture coordinate are cut by the same fraction, so the picture is uncovered
    // rather than squeezed. With x from 0 to 200 and f = 0.25, filling from the start keeps 0 to
    // 50 and filling from the end keeps 150 to 200.
    const float f = image.FillAmount();
    // Origin 1 is the right or top edge; every other value fills from the left or bottom.
    const bool fromEnd = image.FillOrigin() == 1;
    if (image.GetFillMethod() == Engine::UI::FillMethod::Vertical) {
        if (fromEnd) {
            q.y0 = q.y1 - (q.y1 - q.y0) * f;
            q.vBottom = q.vTop + (q.vBottom - q.vTop) * f;
        } else {
            q.y1 = q.y0 + (q.y1 - q.y0) * f;
            q.vTop = q.vBottom + (q.vTop - q.vBottom) * f;
        }
    } else if (fromEnd) {
        q.x0 = q.x1 - (q.x1 - q.x0) * f;
        q.u0 = q.u1 - (q.u1 - q.u0) * f;
    } else {
        q.x1 = q.x0 + (q.x1 - q.x0) * f;
        q.u1 = q.u0 + (q.u1 - q.u0) * f;
    }
}

// Draws `q` through the element's local-to-screen matrix; y flipped to SDL's top-left origin.
void DrawQuad(SDL_Renderer* renderer, int viewHeight, const Engine::Matrix4x4& m, const Quad& q, SDL_Color colour,
              SDL_Texture* texture) {
    // Corners go bottom left, top left, top right, bottom right; the four arrays must keep this
    // same order.
    const float xs[4] = {q.x0, q.x0, q.x1, q.x1};
    const float ys[4] = {q.y0, q.y1, q.y1, q.y0};
    const float us[4] = {q.u0, q.u0, q.u1, q.u1};
    const float vs[4] = {q.vBottom, q.vTop, q.vTop, q.vBottom};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Engine::Vector3 p = m.MultiplyPoint3x4(Engine::Vector3(xs[i], ys[i], 0.0f));
        // The matrix gives screen pixels counted from the bottom: in a view 720 high, y = 700
        // lands at 20 from the top.
        v[i].position = {p.x, static_cast<float>(viewHeight) - p.y};
        v[i].color = colour;
        v[i].tex_coord = {us[i], vs[i]};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
}

}  // namespace

UiRenderer::~UiRenderer() { Reset(); }

// Must run while the renderer still exists: SDL frees a renderer's textures along with it, and the
// pointers held here would dangle. The text list, its index and its byte count describe the same
// entries, so they are emptied together. Fonts are kept, as they are not tied to a renderer.
void UiRenderer::Reset() {
    for (TextEntry& e : m_texts) SDL_DestroyTexture(e.texture);
    m_texts.clear();
    m_textBytes = 0;
    m_textIndex.clear();
    for (auto& [id, s] : m_sprites) SDL_DestroyTexture(s.texture);
    m_sprites.clear();
    m_meshes.ReleaseTextures();
}

// Frees the SDL copies of sprites whose source handle tests false. The iterator moves on by itself
// only for kept entries; for the others erase returns the next one.
void UiRenderer::DropDeadTextures() {
    for (auto it = m_sprites.begin(); it != m_sprites.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = m_sprites.erase(it);
    }
}

void UiRenderer::Draw(SDL_Renderer* renderer, int viewWidth, int viewHeight) {
    if (renderer == nullptr || viewWidth <= 0 || viewHeight <= 0 || !Engine::Runtime::HasCurrent()) return;
    if (renderer != m_renderer) {
        Reset();  // textures belong to the renderer that made them
        m_renderer = renderer;
    }
    m_viewHeight = viewHeight;
    DropDeadTextures();
    // Comes before the walk below, which reads sorting orders, and before the drawing, which reads
    // rectangles and matrices.
    Engine::UI::Canvas::ForceUpdateCanvases();

    // Graphics and meshes of every drawn root canvas, in hierarchy order across scenes and
    // roots; the stable sort by sorting order keeps that order within one order.
    struct Item {
        // Exactly one of graphic and mesh is set; the drawing loop tells the two kinds apart by
        // mesh being non-null.
        int order;
        Engine::UI::Graphic* graphic;
        Engine::Renderer* mesh;
    };
    std::vector<Item> items;
    for (Engine::Scene* scene : Engine::Runtime::Current().ScenesWithPersistent()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (!root->ActiveInHierarchy()) continue;
            for (Engine::UI::Canvas* canvas : root->GetComponentsInChildren<Engine::UI::Canvas>()) {
                // Nested canvases turn up in this search too. They are skipped because the walk
                // from their root canvas already reaches what they hold, and walking them again
                // would draw it twice.
                if (!canvas->Enabled() || !canvas->IsRootCanvas()) continue;
                if (canvas->GetRenderMode() == Engine::UI::RenderMode::WorldSpace) continue;
                for (Engine::Component* c : canvas->GetGameObject().GetComponentsInChildren<Engine::Component>()) {
                    if (!c->IsActiveAndEnabled()) continue;
                    if (auto* g = dynamic_cast<Engine::UI::Graphic*>(c)) {
                        const Engine::UI::Canvas* drawnBy = g->GetCanvas();
                        // Accepts a graphic only under the root canvas that owns it, so it is
                        // listed once. A nested canvas passes too, since its root is compared,
                        // while its own effective order decides the place in the sort.
                        if (drawnBy == nullptr || &drawnBy->RootCanvas() != canvas) continue;
                        items.push_back({drawnBy->EffectiveSortingOrder(), g, nullptr});
                    } else if (dynamic_cast<Engine::MeshRenderer*>(c) != nullptr ||
                               dynamic_cast<Engine::SkinnedMeshRenderer*>(c) != nullptr) {
                        // The test the scene renderer makes, so each mesh is drawn by one of the two.
                        const Engine::UI::Canvas* drawnBy = Engine::UI::Canvas::ScreenSpaceCanvasOf(c->GetGameObject());
                        if (drawnBy == nullptr || &drawnBy->RootCanvas() != canvas || c->IsDestroying()) continue;
                        items.push_back({drawnBy->EffectiveSortingOrder(), nullptr, static_cast<Engine::Renderer*>(c)});
                    }
                }
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });

    SDL_BlendMode previous = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);  // untextured panels blend too
    bool meshesStarted = false;
    for (const Item& item : items) {
        if (item.mesh != nullptr) {
            // Started at the first mesh and at most once per Draw, so an interface without meshes
            // skips the setup.
            if (!meshesStarted) m_meshes.StartScreenSpace(renderer, viewWidth, viewHeight);
            meshesStarted = true;
            m_meshes.DrawScreenSpace(renderer, *item.mesh);  // leaves blending on, as the panels want
            continue;
        }
        const float alpha = Engine::UI::CanvasGroup::AlphaAt(item.graphic->GetGameObject());
        // Leaving here also spares invisible elements the texture upload or text rendering. A
        // hidden text gets its texture when it first becomes visible.
        if (alpha <= 0.0f || item.graphic->GetColor().a <= 0.0f) continue;
        if (const auto* image = dynamic_cast<const Engine::UI::Image*>(item.graphic)) {
            DrawImage(*image, alpha);
        } else if (const auto* text = dynamic_cast<const Engine::UI::Text*>(item.graphic)) {
            DrawText(*text, alpha);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, previous);
}

// Without a sprite texture the image is a plain rectangle in its tint. With one that cannot be
// uploaded nothing is drawn, rather than a solid block in its place.
void UiRenderer::DrawImage(const Engine::UI::Image& image, float alpha) {
    const Engine::UI::RectTransform* rt = image.GetRectTransform();
    if (rt == nullptr) return;
    const Engine::Rect r = rt->Rect();
    Quad q{r.XMin(), r.YMin(), r.XMax(), r.YMax()};
    SDL_Texture* texture = nullptr;
    if (Engine::Sprite* sprite = image.GetSprite(); sprite != nullptr && sprite->Texture() != nullptr) {
        Engine::Texture2D& source = *sprite->Texture();
        texture = Upload(source);
        if (texture == nullptr) return;
        const Engine::Rect s = sprite->Rect();
        const float w = static_cast<float>(source.Width());
        const float h = static_cast<float>(source.Height());
        // Selects the sprite's part of a shared texture: x from 64 to 128 in a width of 256 gives
        // u from 0.25 to 0.5. v is turned over because Upload stores the engine's bottom row last,
        // so y from 0 to 64 in a height of 256 gives vBottom 1 and vTop 0.75.
        q.u0 = s.XMin() / w;
        q.u1 = s.XMax() / w;
        q.vBottom = 1.0f - s.YMin() / h;
        q.vTop = 1.0f - s.YMax() / h;
        if (image.PreserveAspect() && s.width > 0.0f && s.height > 0.0f && r.width > 0.0f && r.height > 0.0f) {
            // Fit inside the rectangle, centred.
            const float fit = std::min(r.width / s.width, r.height / s.height);
            // A 50 x 50 sprite in a 200 x 100 rectangle has fit = min(4, 2) = 2, so it is drawn
            // 100 x 100 about the same centre.
            const float cx = (q.x0 + q.x1) * 0.5f;
            const float cy = (q.y0 + q.y1) * 0.5f;
            q.x0 = cx - s.width * fit * 0.5f;
            q.x1 = cx + s.width * fit * 0.5f;
            q.y0 = cy - s.height * fit * 0.5f;
            q.y1 = cy + s.height * fit * 0.5f;
        }
    }
    const SDL_Color tint = ToSdl(image.GetColor(), alpha);
    // An opaque panel replaces what is under it, which the software renderer fills in place; a
    // blended one it fills into a surface the size of its bounds first (the view, for a backdrop).
    if (texture == nullptr) {
        // The mode is not put back here: textured quads blend by their texture's own mode, each
        // untextured panel sets it again, and Draw restores the caller's mode at the end.
        SDL_SetRenderDrawBlendMode(m_renderer, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    // The fitted quad is what gets sliced. A sliced image without a texture has no borders to keep
    // and falls through to the plain quad.
    if (image.Type() == Engine::UI::ImageType::Sliced && texture != nullptr) {
        for (const Quad& part : SlicedParts(*image.GetSprite(), q)) {
            DrawQuad(m_renderer, m_viewHeight, rt->LocalToWorldMatrix(), part, tint, texture);
        }
        return;
    }
    if (image.Type() == Engine::UI::ImageType::Filled) {
        if (image.FillAmount() <= 0.0f) return;
        // Has to follow the sprite coordinates and the aspect fit, since it cuts both the final
        // rectangle and its texture range.
        ApplyFill(image, q);
    }
    DrawQuad(m_renderer, m_viewHeight, rt->LocalToWorldMatrix(), q, tint, texture);
}

// Renders the string at its on-screen pixel size, then divides that size by the element's scale so
// the matrix brings it back to one texel per pixel and the glyphs stay sharp.
void UiRenderer::DrawText(const Engine::UI::Text& text, float alpha) {
    const Engine::UI::RectTransform* rt = text.GetRectTransform();
    if (rt == nullptr || text.GetText().empty()) return;
    const Engine::Vector3 scale = rt->LossyScale();
    const float sx = std::abs(scale.x);
    const float sy = std::abs(scale.y);
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * sy));
    // Besides skipping invisible text, this keeps the divisions by sx and sy below away from zero:
    // a vertical scale of 0 gives pixelSize 0.
    if (pixelSize < 1 || sx <= 0.0f) return;  // scaled to nothing
    Engine::Color opaque = text.GetColor();
    opaque.a = 1.0f;  // alpha is applied when drawing, so a fade reuses the texture
    const TextEntry* entry = TextTexture(text, pixelSize, Engine::Color32(opaque));
    if (entry == nullptr) return;

    // The texture's size in the element's local units, placed by the alignment.
    const float w = static_cast<float>(entry->width) / sx;
    // With font size 20 and a scale of 1.5 the glyphs are rendered at 30 pixels; a texture 45
    // pixels high then takes 30 local units.
    const float h = static_cast<float>(entry->height) / sy;
    const Engine::Rect r = rt->Rect();
    const TextAnchor anchor = text.Alignment();
    // Text larger than its rectangle is not cut: left alignment runs over on the right, centring
    // on both sides.
    const float x0 = Column(anchor) == 0 ? r.XMin() : Column(anchor) == 1 ? (r.XMin() + r.XMax() - w) * 0.5f : r.XMax() - w;
    const float y0 = Row(anchor) == 0 ? r.YMax() - h : Row(anchor) == 1 ? (r.YMin() + r.YMax() - h) * 0.5f : r.YMin();
    const Quad q{x0, y0, x0 + w, y0 + h};
    // White, because the text colour is already in the texture and tinting would apply it twice.
    // Only the alpha is still missing.
    const SDL_Color tint{255, 255, 255, ToSdl(text.GetColor(), alpha).a};
    DrawQuad(m_renderer, m_viewHeight, rt->LocalToWorldMatrix(), q, tint, entry->texture);
}

// Returns the cached texture for this look of the string, rendering it on a miss, or null when the
// font, surface or texture cannot be had. The pointer is for immediate use: a later call may evict
// the entry.
const UiRenderer::TextEntry* UiRenderer::TextTexture(const Engine::UI::Text& text, int pixelSize, Engine::Color32 colour) {
    const Engine::UI::FontStyle style = text.GetFontStyle();
    const int column = Column(text.Alignment());
    // Holds everything that changes the pixels. The text goes last, after purely numeric fields,
    // so slashes or commas in it cannot imitate another key. The vertical anchor is left out since
    // it only moves the quad.
    std::string key = std::to_string(pixelSize) + '/' + std::to_string(static_cast<int>(style)) + '/' +
                      std::to_string(column) + '/' + std::to_string(colour.r) + ',' + std::to_string(colour.g) + ',' +
                      std::to_string(colour.b) + '/' + text.GetText();
    if (auto found = m_textIndex.find(key); found != m_textIndex.end()) {
        // Moves the entry to the front as most recently used. A list splice keeps iterators valid,
        // so the index needs no update.
        m_texts.splice(m_texts.begin(), m_texts, found->second);
        return &*found->second;
    }

    const bool bold = style == Engine::UI::FontStyle::Bold || style == Engine::UI::FontStyle::BoldAndItalic;
    const bool italic = style == Engine::UI::FontStyle::Italic || style == Engine::UI::FontStyle::BoldAndItalic;
    TTF_Font* font = m_fonts.Get(pixelSize, bold);
    if (font == nullptr) return nullptr;
    // Set both ways every time, because the font is looked up by size and weight only and could
    // still carry the italic style of an earlier string.
    TTF_SetFontStyle(font, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    // Wrap length 0: lines break at newlines only.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.GetText().c_str(), {colour.r, colour.g, colour.b, 255}, 0);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++m_textRenders;

    m_texts.push_front({key, texture, width, height});
    // The list entry above took a copy of the key, so the original can be moved into the index.
    // Eviction needs the entry's copy to find its index record.
    m_textIndex.emplace(std::move(key), m_texts.begin());
    m_textBytes += TextBytes(m_texts.front());
    // Evicts from the least recently used end until both limits hold. The newest entry stays even
    // when it alone exceeds the byte limit, since it is returned below.
    while (m_texts.size() > 1 && (m_texts.size() > kTextCacheSize || m_textBytes > kTextCacheBytes)) {
        m_textBytes -= TextBytes(m_texts.back());
        SDL_DestroyTexture(m_texts.back().texture);
        // The index record goes before the list node, as the node holds the key used to find it.
        m_textIndex.erase(m_texts.back().key);
        m_texts.pop_back();
    }
    return &m_texts.front();
}

// Returns the SDL copy of an engine texture, making it at first use or after a size change and
// otherwise sending only the changed rectangle.
SDL_Texture* UiRenderer::Upload(Engine::Texture2D& source) {
    const int w = source.Width();
    const int h = source.Height();
    if (w <= 0 || h <= 0) return nullptr;
    // Creates an empty entry for a new id; the failure path below erases it again, so the next
    // call starts afresh.
    SpriteTexture& entry = m_sprites[source.InstanceId()];
    Engine::PixelRect dirty = source.TakeDirtyRect();
    if (entry.texture == nullptr || entry.width != w || entry.height != h) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        entry = {&source, SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h), w, h};
        if (entry.texture == nullptr) {
            m_sprites.erase(source.InstanceId());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture,
                                source.FilterMode() == Engine::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        // A new texture has no contents yet, so everything is sent, whatever was marked as
        // changed.
        dirty = {0, 0, w, h};
    }
    if (!dirty.Empty()) {
        // Engine rows run bottom up, SDL's top down: copy the rectangle's rows reversed.
        const auto pixels = source.GetPixelData();
        std::vector<Engine::Color32> rows(static_cast<std::size_t>(dirty.width) * static_cast<std::size_t>(dirty.height));
        for (int row = 0; row < dirty.height; ++row) {
            // For a rectangle at y = 2 with height 3, the source rows are taken as 4, 3, 2.
            const int y = dirty.y + dirty.height - 1 - row;
            const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y) * w + dirty.x;
            std::copy(from, from + dirty.width, rows.begin() + static_cast<std::ptrdiff_t>(row) * dirty.width);
        }
        // The same rectangle seen from the top: in a texture 10 high it starts at 10 - 2 - 3 = 5,
        // where engine row 4 belongs.
        const SDL_Rect target{dirty.x, h - dirty.y - dirty.height, dirty.width, dirty.height};
        // The pitch is that of the packed copy, the rectangle's width in bytes, not the full
        // texture's.
        SDL_UpdateTexture(entry.texture, &target, rows.data(), dirty.width * static_cast<int>(sizeof(Engine::Color32)));
    }
    return entry.texture;
}

}  // namespace Render
