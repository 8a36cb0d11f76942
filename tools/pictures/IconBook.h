#pragma once
// The HUD's icons, 128 x 128 with smooth alpha edges: the coin, the tutorial hand, the
// two faces of the haptic and sound switches and the rounded panel of buttons and cards; and
// the game's icon in the desktop's sizes.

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

    // The game's own icon, for the desktop and the window: a jar of layered sand on a tile.
    static IconPainter AppIcon();
    // The sizes it is written in (pixels a side), the desktop's usual ones.
    static constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
};

}  // namespace Tools
