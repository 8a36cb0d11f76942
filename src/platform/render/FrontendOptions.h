#pragma once
// What a run asks of the SDL frontend. Free of SDL, so the runner can ask for it without
// linking the frontend (FrontendModule).

#include "platform/render/Screenshot.h"

#include <optional>

#if SANDART_DEV_TOOLS
namespace Engine {
class DebugOptions;
}
#endif

namespace Render {

struct FrontendOptions {
    bool offscreen = false;  // SDL's offscreen driver
    // The offscreen window's size; a real window takes its first size from its display.
    int windowWidth = 540;
    int windowHeight = 960;
    int viewWidth = 1080;  // the engine's screen size
    int viewHeight = 1920;
    bool paced = true;     // hold frames to the target frame rate (windows only)
    std::optional<ScreenshotOptions> screenshots;
#if SANDART_DEV_TOOLS
    // The debug console's options (they outlive the frontend); none: no console. The console
    // draws in a window only, over the letterboxed view.
    Engine::DebugOptions* debugOptions = nullptr;
#endif
};

}  // namespace Render
