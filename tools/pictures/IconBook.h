#pragma once
// The HUD's icons, 128 x 128 with smooth alpha edges: the coin, the tutorial hand, the
// two faces of the haptic and sound switches and the rounded panel of buttons and cards.

#include "tools/pictures/IconPainter.h"

#include <string>
#include <vector>

namespace Tools {

struct Icon {
    std::string name;  // the file is <name>.png
    IconPainter painter;
};

class IconBook {
public:
    static std::vector<Icon> All();
};

}  // namespace Tools
