#pragma once
// The UI's fonts: one file for regular text and one for bold, each opened once and set to
// the pixel size asked for (a font per size would keep a face and a glyph cache for every
// size a title scaling in passes). The files come from env SANDART_FONT (one file for both)
// or else from fontconfig ("DejaVu Sans" / "DejaVu Sans:bold"), looked up once. A missing font logs one error and
// its text is skipped; the game goes on. Needs TTF_Init before the first Get and TTF_Quit
// only after the cache is gone. Main thread only.

#include <SDL_ttf.h>

#include <string>

namespace Render {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `pixelSize` (at least 1); null when the font file is missing. At that size
    // until the next Get.
    TTF_Font* Get(int pixelSize, bool bold);

    // The file fontconfig picks for `pattern` ("DejaVu Sans:bold"); empty when none.
    static std::string FindFont(const std::string& pattern);
    // The UI's font file: SANDART_FONT, else fontconfig's; empty when none.
    static std::string FontFile(bool bold);

private:
    struct Face {
        std::string path;
        bool searched = false;
        bool failed = false;  // reported once
        TTF_Font* font = nullptr;
        int size = 0;  // the font's pixel size now
    };

    bool Locate(Face& face, bool bold);

    Face m_faces[2];  // regular, bold
};

}  // namespace Render
