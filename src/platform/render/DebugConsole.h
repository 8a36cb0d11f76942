#pragma once
// The in-game debug console of development builds: one ImGui window over the game that lists
// every category of the debug options with its actions (buttons) and properties (an int
// field or a choice). The grave key (`) opens and closes it. While it is open, pointer events
// that ImGui wants (over the console, or a drag that began there) and key events while it
// edits a field are the console's and do not reach the game.
//
// A property's value is read when it first shows and again after the console set it or its
// owner announced a change (DebugOptions::Announce); the entry is read only then.
//
// Owns the ImGui context (one console at a time) and shuts it down when destroyed. The
// window, renderer and options outlive it. Main thread only.

#include "platform/render/ImGuiRenderer.h"
#include "platform/rx/Subscription.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace Engine {
class DebugOptions;
}
struct ImGuiContext;

namespace Render {

class DebugConsole {
public:
    static constexpr SDL_Keycode ToggleKey = SDLK_BACKQUOTE;

    // ImGui starts on the window when the console first opens, so a run that never opens it
    // holds none of ImGui's font, atlas or texture. When ImGui's SDL backend cannot start
    // (logged), the console stays shut.
    static std::unique_ptr<DebugConsole> Create(SDL_Window* window, SDL_Renderer* renderer,
                                                Engine::DebugOptions& options);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // Every window event first comes here; true when it is the console's (the game must not
    // see it).
    bool HandleEvent(const SDL_Event& event);
    // While open: one ImGui frame, drawn over the renderer's current target (the window).
    void Draw();

    bool IsOpen() const { return m_open; }

private:
    DebugConsole(SDL_Window* window, SDL_Renderer* renderer, Engine::DebugOptions& options);
    bool Start();
    // Start, tried once.
    bool Started();
    void Layout();
    // ImGui's SDL backend reads SDL's global pointer state, which on X11 lags behind input
    // that other programs synthesize (and pushed events never touch it); the console's
    // pointer comes from the events instead.
    void TrackPointer(const SDL_Event& event);
    // The next frame reads the property again.
    void Forget(std::string_view category, std::string_view name);

    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    Engine::DebugOptions& m_options;
    ImGuiContext* m_context = nullptr;
    bool m_backendStarted = false;
    std::optional<bool> m_started;  // none: not tried yet
    ImGuiRenderer m_draw;
    bool m_open = false;
    bool m_wantsPointer = false;   // ImGui's wishes after the last drawn frame
    bool m_wantsKeyboard = false;
    std::optional<SDL_FPoint> m_pointer;  // in window points; none: outside the window
    // Where the console's window was drawn last, so a click that lands on it before ImGui has
    // seen the pointer arrive (a move and a click in one frame) is still the console's.
    std::optional<SDL_FRect> m_consoleRect;
    std::unordered_map<int, int> m_values;  // by property id
    Rx::Subscription m_changed;
};

}  // namespace Render
