/*
 * Decides which frames to capture, reads the renderer's pixels back into an image, and either
 * hands that image to a sink or writes it as a numbered PNG. Take runs Capture on both paths, and
 * a failure comes back as false with the reason in `error`.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>

#include <fmt/format.h>

#include <system_error>

namespace Render {

bool Screenshot::Due(long long frame) const {
    // The test for a positive interval also keeps the modulo from dividing by zero. With 100,
    // frames 0, 100 and 200 are due.
    if (m_options.every > 0 && frame % m_options.every == 0) return true;
    return m_options.atFrames.contains(frame);
}

std::filesystem::path Screenshot::FileFor(long long frame) const {
    // Padding keeps names in frame order when sorted: 42 gives frame_000042.png. Numbers past six
    // digits are written whole.
    return m_options.dir / fmt::format("frame_{:06d}.png", frame);
}

bool Screenshot::Capture(SDL_Renderer* renderer, int width, int height, Engine::ImageData& out, std::string& error) {
    // The buffer must hold width * height pixels before the read, which fills it in rows without
    // padding.
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Engine::Color32());
    // RGBA32 is byte order R, G, B, A: the layout of Color32.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                             width * static_cast<int>(sizeof(Engine::Color32))) != 0) {
        error = fmt::format("screenshot: reading pixels failed: {}", SDL_GetError());
        return false;
    }
    // The view texture's alpha is a drawing detail; the picture on screen is opaque.
    for (auto& p : out.pixels) p.a = 255;
    return true;
}

bool Screenshot::Take(SDL_Renderer* renderer, int width, int height, long long frame, std::string& error) {
    Engine::ImageData image;
    // A sink replaces the file output, so no directory is created.
    if (m_options.sink) {
        if (!Capture(renderer, width, height, image, error)) return false;
        m_options.sink(frame, image);
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_options.dir, ec);
    if (ec) {
        error = fmt::format("screenshot: cannot create {}: {}", m_options.dir.string(), ec.message());
        return false;
    }
    if (!Capture(renderer, width, height, image, error)) return false;
    return Engine::ImageFile::WritePng(FileFor(frame), image, error);
}

}  // namespace Render
