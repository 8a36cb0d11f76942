#pragma once
// The SDL2 frontend: a resizable portrait window (or an offscreen surface when there is no
// display), the 9:16 view drawn into pixels of the engine's screen size and copied
// letterboxed into the window, the pointer and keys for the engine, frame pacing (vertical
// sync or the target frame rate, windows only) and screenshots. It draws in the runtime's
// Render frame step.
//
// No GL: the view is an SDL surface drawn by SDL's software renderer (the HUD) and our
// rasterizer (the scene); the window's own software renderer takes the view, scaled into the
// window surface, and the debug console over it.

#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/math/Vector2.h"
#include "platform/render/FrontendOptions.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiRenderer.h"
#if SANDART_DEV_TOOLS
#include "platform/render/DebugConsole.h"
#endif

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Render {

// A rectangle in window pixels, origin top-left.
struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The largest rectangle of the view's aspect inside the window, centred; bars fill the rest.
ViewRect Letterbox(int windowWidth, int windowHeight, int viewWidth, int viewHeight);
// A window point (origin top-left) as view pixels (origin bottom-left), clamped to the view.
Engine::Vector2 WindowToView(float x, float y, const ViewRect& rect, int viewWidth, int viewHeight);
// The smallest window the view's text stays readable in: a third of the view.
ViewRect MinimumWindow(int viewWidth, int viewHeight);
// The window's first place and size on a display whose usable area is `usable` (display
// coordinates): the view's shape in nine tenths of the area (room for the title bar), no larger
// than the view and no smaller than the minimum, centred, its top-left corner inside the area.
ViewRect FirstWindow(const ViewRect& usable, int viewWidth, int viewHeight);

class SdlFrontend : public Engine::InputBackend {
public:
    // Opens SDL on the current runtime and sets its screen size to the view. Null with `error`
    // when SDL cannot start.
    static std::shared_ptr<SdlFrontend> Create(const FrontendOptions& options, std::string& error);
    ~SdlFrontend() override;
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    // Live input: the window's pointer and keys, and Pause/Resume as the window is minimised
    // or loses focus and comes back. When another backend feeds the engine the frontend still
    // drains the window's events each frame (quit, pause, resize, fullscreen). The
    // debug console sees every event first and keeps the ones that are its own.
    void Poll(long long frame, double realtime, std::vector<Engine::InputEvent>& out) override;
    void SetIsInput(bool isInput) { m_isInput = isInput; }

    // One SDL event to engine events (window-only events give none).
    void HandleEvent(const SDL_Event& event, std::vector<Engine::InputEvent>& out);

    ViewRect CurrentViewRect() const;  // in window coordinates
    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }  // the window's: the console draws with it
#if SANDART_DEV_TOOLS
    DebugConsole* Console() const { return m_console.get(); }  // null without debug options
#endif

private:
    explicit SdlFrontend(const FrontendOptions& options) : m_options(options) {}
    bool Open(std::string& error);
    void RenderFrame();
    void DrawView();
    void Present();
    void Pace();
    void ToggleFullscreen();
    // Follows QualitySettings' vertical sync count (any count above 0 is on).
    void ApplyVSync();
    void PumpEvents(std::vector<Engine::InputEvent>& out);
    Engine::Vector2 ToView(float windowX, float windowY) const;
    // Outside the picture. A press there starts nothing, and its drag moves nothing until it is
    // released; a drag that began in the picture is held to its edge.
    bool InBar(float windowX, float windowY) const;

    FrontendOptions m_options;
    std::optional<Screenshot> m_screenshot;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<UiRenderer> m_ui;
#if SANDART_DEV_TOOLS
    std::unique_ptr<DebugConsole> m_console;
#endif
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;      // the window's
    SDL_Surface* m_view = nullptr;           // the view's pixels, RGBA32
    SDL_Renderer* m_viewRenderer = nullptr;  // draws into m_view
    bool m_sdlStarted = false;
    bool m_ttfStarted = false;
    bool m_isInput = false;
    std::optional<ViewRect> m_windowed;  // where the window was before it went fullscreen
    bool m_minimised = false;
    bool m_focused = true;  // a window opens in front
    std::optional<SDL_FingerID> m_finger;  // the touch that acts as the primary pointer
    bool m_mouseInBar = false;             // the left button went down outside the picture
    std::vector<Engine::InputEvent> m_drained;
    std::chrono::steady_clock::time_point m_nextFrame;
    int m_vSync = 0;  // what the renderer does now
    Engine::FrameHook m_renderHook;
};

}  // namespace Render
