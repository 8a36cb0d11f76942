/*
 * Draws a text at 32 pixels from a freshly opened bold face, then through one FontCache at 32, 64
 * and 32 again, and compares the pictures byte by byte.
 */
#include "platform/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Render {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows top first, without padding
    friend bool operator==(const Picture&, const Picture&) = default;
};

Picture Draw(TTF_Font* font, const char* text) {
    Picture picture;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255});
    // A failed render yields an empty picture, 0 by 0 with no pixels.
    if (surface == nullptr) return picture;
    picture.width = surface->w;
    picture.height = surface->h;
    const int rowBytes = surface->w * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may exceed rowBytes; copying the padding too could make
        // equal pictures differ.
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        picture.pixels.insert(picture.pixels.end(), row, row + rowBytes);
    }
    SDL_FreeSurface(surface);
    return picture;
}

class FontCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_F(FontCacheTest, AFaceTakesEachSizeAskedForAndDrawsAsIfOpenedAtIt) {
    const std::string file = FontCache::FontFile(true);
    ASSERT_FALSE(file.empty()) << "no bold UI font on this machine";
    TTF_Font* fresh = TTF_OpenFont(file.c_str(), 32);
    ASSERT_NE(fresh, nullptr) << TTF_GetError();
    const Picture opened = Draw(fresh, "Level 1");
    TTF_CloseFont(fresh);

    // Local to the test, so the cache is gone before TearDownTestSuite calls TTF_Quit.
    FontCache fonts;
    const Picture first = Draw(fonts.Get(32, true), "Level 1");
    const Picture larger = Draw(fonts.Get(64, true), "Level 1");
    const Picture back = Draw(fonts.Get(32, true), "Level 1");
    EXPECT_EQ(first, opened);
    // Half as high again is enough, as glyph heights are rounded: 40 rows ask for more than 60.
    // Two empty pictures fail here, since 0 is not above 0.
    EXPECT_GT(larger.height, first.height * 3 / 2);
    EXPECT_EQ(back, opened) << "set back to 32 pixels, the face draws as when opened at 32";
}

}  // namespace
}  // namespace Render
