#include "platform/render/SdlFrontend.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Time.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <thread>

namespace Render {
namespace {

// Used by Pace when the application's target frame rate is 0 or negative.
constexpr int kDefaultFrameRate = 60;
// Behind the view, before the scene draws, and in the bars.
constexpr SDL_Color kClearColour{235, 225, 205, 255};
constexpr SDL_Color kBarColour{0, 0, 0, 255};

// Letters, digits and F1 to F12 are mapped by offset, which needs both enums to run consecutively:
// SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. SDL names letters by their lower-case
// code whether or not shift is held. A key outside the ranges and the switch gives nullopt, and
// the caller sends no event for it.
std::optional<Engine::KeyCode> KeyFor(SDL_Keycode key) {
    using Engine::KeyCode;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

// The game's icon from the content (tools/pictures writes it); a window without it still plays.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& assets) {
    Engine::ImageData icon;
    std::string error;
    if (!Engine::ImageFile::ReadPng(assets / "icons" / "sandart_128.png", icon, error)) {
        Engine::Debug::LogWarning("The window has no icon: {}", error);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Engine::Debug::LogWarning("The window has no icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

// Tries the full window height first and falls back to the full width when that is too wide. A
// 1080x1920 view in a 1920x1080 window gives w = 1080 * 1080 / 1920 = 607 and x = 656, with bars
// at the sides. A size of 0 or less gives an empty rectangle, which WindowToView checks for before
// dividing.
ViewRect Letterbox(int windowWidth, int windowHeight, int viewWidth, int viewHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return {};
    // 64-bit products: a 4K window times a 1920 view overflows nothing, but keep it exact.
    long long w = static_cast<long long>(windowHeight) * viewWidth / viewHeight;
    long long h = windowHeight;
    // Too wide, so the bars go above and below: a 400x960 window would need w = 540, so w becomes
    // 400, h = 400 * 1920 / 1080 = 711 and y = 124.
    if (w > windowWidth) {
        w = windowWidth;
        h = static_cast<long long>(windowWidth) * viewHeight / viewWidth;
    }
    return {static_cast<int>((windowWidth - w) / 2), static_cast<int>((windowHeight - h) / 2), static_cast<int>(w),
            static_cast<int>(h)};
}

// With the rectangle {0, 0, 540, 960} and a 1080x1920 view, the point (270, 240) gives u = 0.5 and
// v = 0.25, so (540, 1440). A point in the bars is clamped to the nearest edge of the view, so a
// drag that leaves the picture keeps giving positions.
Engine::Vector2 WindowToView(float x, float y, const ViewRect& rect, int viewWidth, int viewHeight) {
    if (rect.w <= 0 || rect.h <= 0) return {};
    float u = std::clamp((x - static_cast<float>(rect.x)) / static_cast<float>(rect.w), 0.0f, 1.0f);
    float v = std::clamp((y - static_cast<float>(rect.y)) / static_cast<float>(rect.h), 0.0f, 1.0f);
    // The one place y flips: SDL counts from the top, the engine from the bottom.
    return {u * static_cast<float>(viewWidth), (1.0f - v) * static_cast<float>(viewHeight)};
}

ViewRect MinimumWindow(int viewWidth, int viewHeight) { return {0, 0, viewWidth / 3, viewHeight / 3}; }

ViewRect FirstWindow(const ViewRect& usable, int viewWidth, int viewHeight) {
    ViewRect size = Letterbox(usable.w * 9 / 10, usable.h * 9 / 10, viewWidth, viewHeight);
    if (size.w > viewWidth) size = {0, 0, viewWidth, viewHeight};
    if (const ViewRect minimum = MinimumWindow(viewWidth, viewHeight); size.w < minimum.w || size.h < minimum.h) {
        size = minimum;
    }
    // A display too small for the window keeps its title bar on screen.
    size.x = usable.x + std::max(0, (usable.w - size.w) / 2);
    size.y = usable.y + std::max(0, (usable.h - size.h) / 2);
    return size;
}

std::shared_ptr<SdlFrontend> SdlFrontend::Create(const FrontendOptions& options, std::string& error) {
    // The constructor is private, so make_shared can't reach it. If Open fails halfway, dropping
    // this pointer runs the destructor, which frees just the parts that were made.
    std::shared_ptr<SdlFrontend> frontend(new SdlFrontend(options));
    if (!frontend->Open(error)) return nullptr;
    return frontend;
}

bool SdlFrontend::Open(std::string& error) {
    if (m_options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Our rasterizer has made the picture: the window surface is plain memory the display takes
    // (shared memory on X11), never a GL texture, so no GL driver is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    m_sdlStarted = true;
    // Text of the HUD; without it the game still runs, its texts are skipped.
    if (TTF_Init() != 0) {
        Engine::Debug::LogError("SDL_ttf could not start: {}", TTF_GetError());
    } else {
        m_ttfStarted = true;
    }
    if (m_options.offscreen) {
        m_window = SDL_CreateWindow("Sand art", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.windowWidth,
                                    m_options.windowHeight, SDL_WINDOW_HIDDEN);
    } else {
        // The first display; a display that cannot say its usable area gets the smallest window.
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            Engine::Debug::LogWarning("Render: the display's usable area is unknown: {}", SDL_GetError());
        }
        const ViewRect first =
            FirstWindow({usable.x, usable.y, usable.w, usable.h}, m_options.viewWidth, m_options.viewHeight);
        m_window = SDL_CreateWindow("Sand art", first.x, first.y, first.w, first.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (m_window != nullptr) {
            const ViewRect minimum = MinimumWindow(m_options.viewWidth, m_options.viewHeight);
            SDL_SetWindowMinimumSize(m_window, minimum.w, minimum.h);
            SetWindowIcon(m_window, Engine::Runtime::Current().GetDevice().assetsPath);
        }
    }
    if (m_window == nullptr) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    // The view is pixels of our own, drawn by SDL's software renderer and our rasterizer; the
    // window's software renderer only takes the scaled copy and the console.
    m_view = SDL_CreateRGBSurfaceWithFormat(0, m_options.viewWidth, m_options.viewHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_view == nullptr) {
        error = std::string("SDL view surface: ") + SDL_GetError();
        return false;
    }
    // The view is opaque: the copy into the window replaces, it does not blend.
    SDL_SetSurfaceBlendMode(m_view, SDL_BLENDMODE_NONE);
    m_viewRenderer = SDL_CreateSoftwareRenderer(m_view);
    m_renderer = m_viewRenderer != nullptr ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (m_renderer == nullptr) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        return false;
    }
    if (m_options.screenshots) m_screenshot.emplace(*m_options.screenshots);
    m_scene = std::make_unique<SceneRenderer>();
    m_ui = std::make_unique<UiRenderer>();
#if SANDART_DEV_TOOLS
    // ImGui starts when the console first opens; the game runs on without it if it cannot.
    if (m_options.debugOptions != nullptr) {
        m_console = DebugConsole::Create(m_window, m_renderer, *m_options.debugOptions);
    }
#endif

    Engine::DeviceState& device = Engine::Runtime::Current().GetDevice();
    device.screenWidth = m_options.viewWidth;
    device.screenHeight = m_options.viewHeight;
    device.safeArea = Engine::Rect(0, 0, static_cast<float>(m_options.viewWidth), static_cast<float>(m_options.viewHeight));
    device.vSyncCount = m_vSync;  // the window starts without vertical sync, paced to the target frame rate
    m_nextFrame = std::chrono::steady_clock::now();
    m_renderHook = Engine::Runtime::Current().AddHook(Engine::FrameStep::Render, [this] { RenderFrame(); });
    return true;
}

SdlFrontend::~SdlFrontend() {
    m_renderHook.Reset();
#if SANDART_DEV_TOOLS
    m_console.reset();
#endif
    // Its textures and fonts belong to the renderer and SDL_ttf.
    m_ui.reset();
    m_scene.reset();
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_viewRenderer != nullptr) SDL_DestroyRenderer(m_viewRenderer);
    SDL_FreeSurface(m_view);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    if (m_ttfStarted) TTF_Quit();
    if (m_sdlStarted) SDL_Quit();
}

ViewRect SdlFrontend::CurrentViewRect() const {
    int w = 0;
    int h = 0;
    // Window size, not renderer output size: SDL reports the mouse in window coordinates.
    SDL_GetWindowSize(m_window, &w, &h);
    return Letterbox(w, h, m_options.viewWidth, m_options.viewHeight);
}

Engine::Vector2 SdlFrontend::ToView(float windowX, float windowY) const {
    return WindowToView(windowX, windowY, CurrentViewRect(), m_options.viewWidth, m_options.viewHeight);
}

bool SdlFrontend::InBar(float windowX, float windowY) const {
    const ViewRect rect = CurrentViewRect();
    return windowX < static_cast<float>(rect.x) || windowX > static_cast<float>(rect.x + rect.w) ||
           windowY < static_cast<float>(rect.y) || windowY > static_cast<float>(rect.y + rect.h);
}

void SdlFrontend::Poll(long long, double, std::vector<Engine::InputEvent>& out) { PumpEvents(out); }

// Appends to out without clearing it, and runs until SDL's queue is empty.
void SdlFrontend::PumpEvents(std::vector<Engine::InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
#if SANDART_DEV_TOOLS
        if (m_console && m_console->HandleEvent(event)) continue;
#endif
        HandleEvent(event, out);
    }
}

void SdlFrontend::HandleEvent(const SDL_Event& event, std::vector<Engine::InputEvent>& out) {
    using Type = Engine::InputEvent::Type;
    auto pointer = [&](Type type, float x, float y) { out.push_back({type, ToView(x, y), Engine::KeyCode::None}); };
    switch (event.type) {
        case SDL_QUIT: out.push_back({Type::Quit, {}, Engine::KeyCode::None}); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would double the pointer.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                m_mouseInBar = InBar(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            if (m_mouseInBar) {
                if (event.type == SDL_MOUSEBUTTONUP) m_mouseInBar = false;
                break;
            }
            pointer(event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                    static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || m_mouseInBar) break;
            pointer(Type::PointerMove, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(m_window, &w, &h);
            // Finger positions are fractions of the window.
            const float x = event.tfinger.x * static_cast<float>(w);
            const float y = event.tfinger.y * static_cast<float>(h);
            if (event.type == SDL_FINGERDOWN && !m_finger && !InBar(x, y)) m_finger = event.tfinger.fingerId;
            if (m_finger != event.tfinger.fingerId) break;
            Type type = event.type == SDL_FINGERDOWN ? Type::PointerDown
                        : event.type == SDL_FINGERUP ? Type::PointerUp
                                                     : Type::PointerMove;
            pointer(type, x, y);
            if (event.type == SDL_FINGERUP) m_finger.reset();
            break;
        }
        case SDL_WINDOWEVENT: {
            // Minimised or unfocused is the background; an offscreen surface never goes there,
            // so screenshot runs stay the same.
            if (m_options.offscreen) break;
            const Uint8 change = event.window.event;
            if (change == SDL_WINDOWEVENT_MINIMIZED || change == SDL_WINDOWEVENT_RESTORED) {
                m_minimised = change == SDL_WINDOWEVENT_MINIMIZED;
            } else if (change == SDL_WINDOWEVENT_FOCUS_LOST || change == SDL_WINDOWEVENT_FOCUS_GAINED) {
                m_focused = change == SDL_WINDOWEVENT_FOCUS_GAINED;
            } else {
                break;
            }
            // The runtime raises only changes.
            out.push_back({m_minimised || !m_focused ? Type::Pause : Type::Resume, {}, Engine::KeyCode::None});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) break;
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 && event.type == SDL_KEYDOWN && !m_options.offscreen) ToggleFullscreen();
            if (auto code = KeyFor(key)) {
                out.push_back({event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, {}, *code});
            }
            break;
        }
        default: break;
    }
}

void SdlFrontend::ToggleFullscreen() {
    // A borderless window over the whole display rather than SDL's fullscreen: without a window
    // manager that only marks the window, and SDL then draws for a size the window never took.
    // A move and a resize need no window manager, and SDL hears the size the window got.
    if (m_windowed) {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowed->w, m_windowed->h);
        SDL_SetWindowPosition(m_window, m_windowed->x, m_windowed->y);
        m_windowed.reset();
        return;
    }
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_window), 0), &display) != 0) {
        Engine::Debug::LogWarning("Render: no fullscreen, the display's size is unknown: {}", SDL_GetError());
        return;
    }
    ViewRect windowed;
    SDL_GetWindowPosition(m_window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(m_window, &windowed.w, &windowed.h);
    m_windowed = windowed;
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, display.x, display.y);
    SDL_SetWindowSize(m_window, display.w, display.h);
    SDL_RaiseWindow(m_window);
}

void SdlFrontend::RenderFrame() {
    if (!m_isInput) {
        // Another backend plays; the window's own events still count: closing it quits the
        // run, minimising it pauses the application.
        m_drained.clear();
        PumpEvents(m_drained);
        for (const auto& e : m_drained) {
            if (e.type == Engine::InputEvent::Type::Quit) Engine::Application::Quit();
            if (e.type == Engine::InputEvent::Type::Pause) Engine::Application::SetInBackground(true);
            if (e.type == Engine::InputEvent::Type::Resume) Engine::Application::SetInBackground(false);
        }
    }
    long long frame = Engine::Time::FrameCount();
    bool shot = m_screenshot && m_screenshot->Due(frame);
    // Offscreen nobody watches: draw only the frames that are kept.
    if (m_options.offscreen && !shot) return;

    DrawView();
    if (shot) {
        std::string error;
        if (!m_screenshot->Take(m_viewRenderer, m_options.viewWidth, m_options.viewHeight, frame, error)) {
            Engine::Debug::LogError("{}", error);
        }
    }
    if (m_options.offscreen) return;
    ApplyVSync();
    Present();
    // With vertical sync the present waits for the display; the target frame rate is ignored.
    if (m_options.paced && m_vSync == 0) Pace();
}

void SdlFrontend::ApplyVSync() {
    // Negative counts are treated as off. Checked each frame, so a settings change takes effect at
    // the next present.
    const int wanted = std::max(Engine::QualitySettings::VSyncCount(), 0);
    if (wanted == m_vSync) return;
    if (SDL_RenderSetVSync(m_renderer, wanted > 0 ? 1 : 0) != 0) {
        Engine::Debug::LogWarning("Render: vertical sync can't be {}: {}", wanted > 0 ? "on" : "off", SDL_GetError());
    }
    m_vSync = wanted;
    // Pace does not run under vertical sync, so m_nextFrame may be long past; the schedule starts
    // afresh from here.
    m_nextFrame = std::chrono::steady_clock::now();
}

void SdlFrontend::DrawView() {
    // A clearing camera sets every pixel: clearing first would be a wasted pass over the view.
    if (!SceneRenderer::CoversView()) {
        SDL_SetRenderDrawColor(m_viewRenderer, kClearColour.r, kClearColour.g, kClearColour.b, kClearColour.a);
        SDL_RenderClear(m_viewRenderer);
    }
    m_scene->Draw(m_viewRenderer, m_options.viewWidth, m_options.viewHeight, m_view);
    m_ui->Draw(m_viewRenderer, m_options.viewWidth, m_options.viewHeight);
}

void SdlFrontend::Present() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    ViewRect rect = Letterbox(w, h, m_options.viewWidth, m_options.viewHeight);
    SDL_SetRenderDrawColor(m_renderer, kBarColour.r, kBarColour.g, kBarColour.b, kBarColour.a);
    SDL_RenderClear(m_renderer);
    // The window's software renderer draws into the window surface: the view is copied there
    // itself, after the renderer's clear and before the console.
    SDL_RenderFlush(m_renderer);
    SDL_Rect dst{rect.x, rect.y, rect.w, rect.h};
    if (SDL_Surface* window = SDL_GetWindowSurface(m_window); window != nullptr && rect.w > 0 && rect.h > 0) {
        SDL_BlitScaled(m_view, nullptr, window, &dst);
    }
#if SANDART_DEV_TOOLS
    if (m_console) m_console->Draw();
#endif
    SDL_RenderPresent(m_renderer);
}

// Sleeps until a running deadline instead of for a fixed time, so the time spent drawing comes out
// of the wait. At 60 frames per second the period is about 16.7 ms; a frame that took 10 ms sleeps
// about 6.7.
void SdlFrontend::Pace() {
    int fps = Engine::Application::TargetFrameRate();
    if (fps <= 0) fps = kDefaultFrameRate;
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = std::chrono::steady_clock::now();
    // Being late by up to one period is kept: the deadline is already past, the sleep returns at
    // once and the following frames make up the time.
    m_nextFrame += period;
    // After a stall, start counting again rather than racing to catch up.
    if (m_nextFrame < now - period) m_nextFrame = now;
    std::this_thread::sleep_until(m_nextFrame);
}

}  // namespace Render
