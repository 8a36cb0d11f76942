#pragma once
// The UI's fonts: one file for regular text and one for bold, each opened once per pixel
// size. The files come from env SANDART_FONT (one file for both) or else from fontconfig
// ("DejaVu Sans" / "DejaVu Sans:bold"), looked up once. A missing font logs one error and
// its text is skipped; the game goes on. Needs TTF_Init before the first Get and TTF_Quit
// only after the cache is gone. Main thread only.

#include <SDL_ttf.h>

#include <cstddef>
#include <list>
#include <string>
#include <utility>

namespace Render {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `pixelSize` (at least 1); null when the font file is missing. Valid until
    // the next Get (a size not used lately may be closed to make room).
    TTF_Font* Get(int pixelSize, bool bold);

    // The file fontconfig picks for `pattern` ("DejaVu Sans:bold"); empty when none.
    static std::string FindFont(const std::string& pattern);
    // The UI's font file: SANDART_FONT, else fontconfig's; empty when none.
    static std::string FontFile(bool bold);

    static constexpr std::size_t kMaxOpenSizes = 16;  // per face; animated text sweeps sizes

private:
    struct Face {
        std::string path;
        bool searched = false;
        bool failed = false;  // reported once
        std::list<std::pair<int, TTF_Font*>> open;  // most recently used first
    };

    bool Locate(Face& face, bool bold);

    Face m_faces[2];  // regular, bold
};

}  // namespace Render
