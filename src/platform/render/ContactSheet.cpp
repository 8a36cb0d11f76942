/*
 * Builds one image out of titled rows of labelled thumbnails. Rows and pictures are collected
 * first, each frame being shrunk on arrival; Compose then sizes the sheet, fills it with the
 * background and draws every row at the places the static rectangle functions give. A row must be
 * added before its pictures, since they are filed under its index. Compose leaves the collected
 * rows unchanged, and the first text that cannot be drawn ends it with that error.
 */
#include "platform/render/ContactSheet.h"

#include "platform/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace Render {
namespace {

constexpr Engine::Color32 kBackground{38, 38, 42, 255};
constexpr Engine::Color32 kTitleColour{255, 255, 255, 255};
constexpr Engine::Color32 kLabelColour{215, 215, 215, 255};
constexpr int kTitleSize = 17;
constexpr int kLabelSize = 14;

// Distance from one row's top to the next: 26 + 240 + 38 + 8 = 312 pixels. The gap is counted in,
// so the last row also gets a bottom margin.
constexpr int RowHeight() {
    return ContactSheet::kTitleHeight + ContactSheet::kPictureHeight + ContactSheet::kLabelHeight + ContactSheet::kGap;
}

// Each target pixel is the mean of the source pixels its area covers.
Engine::ImageData Shrink(const Engine::ImageData& source, int width, int height) {
    Engine::ImageData out;
    out.width = width;
    out.height = height;
    // Starting from the background colour means a source with no pixels, or with a pixel count
    // that does not match its size, still gives a plain tile of full size that Blit can copy.
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kBackground);
    if (source.width <= 0 || source.height <= 0 ||
        source.pixels.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height)) {
        return out;
    }
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.height / height;
        // From 1920 rows to 240, target row 1 averages source rows 8 to 15. When enlarging 100
        // rows to 240, row 1 would span 0 to 0; the max makes it 0 to 1, so n below is never zero.
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const Engine::Color32* row = &source.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width)];
                for (int sx = x0; sx < x1; ++sx) {
                    r += row[sx].r;
                    g += row[sx].g;
                    b += row[sx].b;
                    a += row[sx].a;
                }
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = {
                static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n),
                static_cast<std::uint8_t>(a / n)};
        }
    }
    return out;
}

// Copies whole rows without clipping or blending, so the picture must fit inside the sheet at this
// position. Compose ensures that by sizing the sheet for its widest row.
void Blit(const Engine::ImageData& picture, int left, int top, Engine::ImageData& sheet) {
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)], picture.width,
                    &sheet.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(sheet.width) +
                                  static_cast<std::size_t>(left)]);
    }
}

// One line of text at the top-left of `box`, cut at its edges. False when the font failed.
bool DrawLine(FontCache& fonts, const std::string& text, int size, bool bold, Engine::Color32 colour,
              const SheetRect& box, Engine::ImageData& sheet, std::string& error) {
    // A blank title or label line counts as drawn and needs no font.
    if (text.empty()) return true;
    TTF_Font* font = fonts.Get(size, bold);
    if (font == nullptr) {
        error = "contact sheet: no font for the labels (install fonts-dejavu-core or set SANDART_FONT to a .ttf file)";
        return false;
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), {colour.r, colour.g, colour.b, 255});
    // RGBA32 puts the bytes in r, g, b, a order on any byte order of machine, which the cast to
    // Color32 below relies on. The conversion makes a separate surface, so the first can be freed
    // at once.
    SDL_Surface* surface = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered != nullptr) SDL_FreeSurface(rendered);
    if (surface == nullptr) {
        error = std::string("contact sheet: cannot draw the label \"") + text + "\": " + TTF_GetError();
        return false;
    }
    const int w = std::min(surface->w, box.w);
    const int h = std::min(surface->h, box.h);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast.
        const auto* src = reinterpret_cast<const Engine::Color32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        Engine::Color32* dst = &sheet.pixels[static_cast<std::size_t>(box.y + y) * static_cast<std::size_t>(sheet.width) +
                                             static_cast<std::size_t>(box.x)];
        for (int x = 0; x < w; ++x) {
            const unsigned alpha = src[x].a;
            auto mix = [alpha](std::uint8_t under, std::uint8_t over) {
                // Weighted by the glyph's coverage: 255 over 38 at alpha 128 gives (38 * 127 + 255
                // * 128) / 255 = 146.
                return static_cast<std::uint8_t>((under * (255 - alpha) + over * alpha) / 255);
            };
            dst[x] = {mix(dst[x].r, src[x].r), mix(dst[x].g, src[x].g), mix(dst[x].b, src[x].b), 255};
        }
    }
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace

int ContactSheet::AddRow(std::string title) {
    m_rows.push_back({std::move(title), {}});
    return Rows() - 1;
}

void ContactSheet::AddPicture(int row, const Engine::ImageData& frame, std::vector<std::string> label) {
    if (label.size() > kLabelLines) label.resize(kLabelLines);
    // at() throws std::out_of_range when no row has this index.
    m_rows.at(static_cast<std::size_t>(row)).pictures.push_back({Shrink(frame, kPictureWidth, kPictureHeight), std::move(label)});
}

int ContactSheet::Columns() const {
    std::size_t most = 0;
    for (const Row& row : m_rows) most = std::max(most, row.pictures.size());
    return static_cast<int>(most);
}

SheetRect ContactSheet::TitleRect(int row) {
    // The width stays 0 because it depends on the number of columns; Compose fills it in.
    return {kGap, kGap + row * RowHeight(), 0, kTitleHeight};
}

SheetRect ContactSheet::PictureRect(int row, int column) {
    // Column 1 of row 0 starts at x = 8 + 143 = 151 and y = 8 + 26 = 34.
    return {kGap + column * (kPictureWidth + kGap), kGap + row * RowHeight() + kTitleHeight, kPictureWidth,
            kPictureHeight};
}

SheetRect ContactSheet::LabelRect(int row, int column) {
    const SheetRect picture = PictureRect(row, column);
    return {picture.x, picture.y + kPictureHeight, kPictureWidth, kLabelHeight};
}

bool ContactSheet::Compose(Engine::ImageData& out, std::string& error) const {
    if (m_rows.empty()) {
        error = "contact sheet: nothing to show";
        return false;
    }
    // A sheet whose rows hold no pictures is still one column wide, which leaves room for the
    // titles.
    out.width = kGap + std::max(1, Columns()) * (kPictureWidth + kGap);
    out.height = kGap + Rows() * RowHeight();
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), kBackground);

    // Remembers whether this call starts SDL_ttf, so that it stops only what it started and a
    // caller's own session keeps running.
    const bool startTtf = TTF_WasInit() == 0;
    if (startTtf && TTF_Init() != 0) {
        error = std::string("contact sheet: SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    bool ok = true;
    {
        // Its fonts close before SDL_ttf stops.
        FontCache fonts;
        for (int r = 0; r < Rows() && ok; ++r) {
            const Row& row = m_rows[static_cast<std::size_t>(r)];
            SheetRect title = TitleRect(r);
            title.w = out.width - 2 * kGap;
            ok = DrawLine(fonts, row.title, kTitleSize, true, kTitleColour, title, out, error);
            for (std::size_t c = 0; c < row.pictures.size() && ok; ++c) {
                const Picture& picture = row.pictures[c];
                const SheetRect place = PictureRect(r, static_cast<int>(c));
                Blit(picture.image, place.x, place.y, out);
                SheetRect line = LabelRect(r, static_cast<int>(c));
                line.y += 2;
                // Each line gets 38 / 2 = 19 pixels. With the 2 pixel offset the second ends 2
                // pixels into the gap, still clear of the next title.
                line.h = kLabelHeight / kLabelLines;
                for (const std::string& text : picture.label) {
                    // The break leaves only the label loop; ok being false then ends both outer
                    // loops, so the fonts and SDL_ttf are still shut down in order.
                    if (!(ok = DrawLine(fonts, text, kLabelSize, false, kLabelColour, line, out, error))) break;
                    line.y += line.h;
                }
            }
        }
    }
    if (startTtf) TTF_Quit();
    return ok;
}

}  // namespace Render
