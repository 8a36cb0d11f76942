#pragma once
// Screenshots of the view: which frames to keep, and reading the render target into a PNG
// file named after the frame (frame_000123.png), or handing the pixels to a sink instead.

#include "platform/engine/graphics/ImageFile.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

struct SDL_Renderer;

namespace Render {

struct ScreenshotOptions {
    std::filesystem::path dir;
    int every = 0;                // every Nth frame; 0: none
    std::set<long long> atFrames;  // and these frames
    // When set, each kept frame goes here and no file is written (`dir` is unused).
    std::function<void(long long frame, const Engine::ImageData& image)> sink;
};

class Screenshot {
public:
    explicit Screenshot(ScreenshotOptions options) : m_options(std::move(options)) {}

    bool Due(long long frame) const;
    std::filesystem::path FileFor(long long frame) const;

    // Reads `width` x `height` pixels of the renderer's current target, opaque, rows top first.
    static bool Capture(SDL_Renderer* renderer, int width, int height, Engine::ImageData& out, std::string& error);
    // Captures and writes the frame's file, creating the folder on the first write, or
    // gives the frame to the sink.
    bool Take(SDL_Renderer* renderer, int width, int height, long long frame, std::string& error);

private:
    ScreenshotOptions m_options;
};

}  // namespace Render
