#pragma once
// The pictures the stick uncovers, drawn on a 256 x 256 canvas in a soft sand palette.

#include "tools/pictures/PicturePainter.h"

#include <string>
#include <vector>

namespace Tools {

struct Picture {
    std::string name;  // the file is <name>.png
    PicturePainter painter;
};

class PictureBook {
public:
    static constexpr int kSize = 256;
    static constexpr int kGradeColors = 16;  // entries per axis of the grading strip

    static std::vector<Picture> All();
    // 8 x 8: a transparent one-pixel border round an opaque 6 x 6 block whose colour gives
    // its place, (32 x, 32 y, 200) with (x, y) counted from the lower-left corner as textures
    // count them, so tests can check both the alpha and the row order.
    static Engine::ImageData TestPattern();
    // A colour-grading strip of `colors` blue slices, each `colors` square (red across, green
    // up from the bottom row): a warm look, reds lifted and blues held back.
    static Engine::ImageData WarmGrade(int colors);
};

}  // namespace Tools
