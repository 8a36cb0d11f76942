#pragma once
// SDL offscreen with the software renderer and a view-sized target texture, for benchmarks
// that draw or upload without a window. Ok() is false (SDL_GetError says why) when any step
// fails.

#include <SDL.h>
#include <SDL_ttf.h>

class OffscreenSdl {
public:
    OffscreenSdl(int viewWidth, int viewHeight) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        m_ttf = TTF_Init() == 0;
        m_window = SDL_CreateWindow("bench", 0, 0, viewWidth, viewHeight, SDL_WINDOW_HIDDEN);
        if (m_window == nullptr) return;
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (m_renderer == nullptr) return;
        m_view = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, viewWidth, viewHeight);
    }
    ~OffscreenSdl() {
        if (m_view != nullptr) SDL_DestroyTexture(m_view);
        if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
        if (m_ttf) TTF_Quit();
        SDL_Quit();
    }
    OffscreenSdl(const OffscreenSdl&) = delete;
    OffscreenSdl& operator=(const OffscreenSdl&) = delete;

    bool Ok() const { return m_view != nullptr; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    SDL_Texture* View() const { return m_view; }

private:
    bool m_ttf = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_view = nullptr;
};
