/*
 * Finds the UI's font files through the environment or fontconfig and keeps one SDL_ttf font open
 * per weight, resized on demand. Get picks the face, has Locate settle its path on first use, then
 * opens the font or changes its size. A failure at either step marks that face failed, so later
 * calls for it return null at once without another log line.
 */
#include "platform/render/FontCache.h"

#include "platform/data/Debug.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

namespace Render {

FontCache::~FontCache() {
    for (Face& face : m_faces) {
        if (face.font != nullptr) TTF_CloseFont(face.font);
    }
}

// Fontconfig answers with the nearest font it has, so the file may belong to another family than
// the pattern names.
std::string FontCache::FindFont(const std::string& pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (wanted == nullptr) return {};
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed.
        path = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    return path;
}

std::string FontCache::FontFile(bool bold) {
    // An empty variable counts as unset.
    if (const char* setting = std::getenv("SANDART_FONT"); setting != nullptr && *setting != '\0') return setting;
    return FindFont(bold ? "DejaVu Sans:bold" : "DejaVu Sans");
}

bool FontCache::Locate(Face& face, bool bold) {
    if (face.searched) return !face.path.empty();
    face.searched = true;
    face.path = FontFile(bold);
    if (face.path.empty()) {
        face.failed = true;
        Engine::Debug::LogError("No font for UI text: install fonts-dejavu-core or set SANDART_FONT to a .ttf file; text is not drawn");
    }
    return !face.path.empty();
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    Face& face = m_faces[bold ? 1 : 0];
    if (face.failed || !Locate(face, bold)) return nullptr;
    pixelSize = std::max(pixelSize, 1);
    // All sizes of a face share one pointer: Get(24, false) and then Get(32, false) resizes the
    // font the first call returned.
    if (face.font != nullptr && face.size == pixelSize) return face.font;
    bool ready = false;
    if (face.font == nullptr) {
        face.font = TTF_OpenFont(face.path.c_str(), pixelSize);
        ready = face.font != nullptr;
    } else {
        // Opening sets the size the same way: a text looks alike whichever way its size came.
        ready = TTF_SetFontSize(face.font, pixelSize) == 0;
    }
    if (!ready) {
        face.failed = true;
        Engine::Debug::LogError("Cannot open the UI font \"{}\": {}; text is not drawn (set SANDART_FONT to a .ttf file)",
                                face.path, TTF_GetError());
        return nullptr;
    }
    face.size = pixelSize;
    return face.font;
}

}  // namespace Render
