/*
 * Shows an ImGui window over the game, listing the debug options by category with fields to change
 * and buttons to run. HandleEvent passes SDL events on to ImGui while the console is open, and its
 * result says whether the console took the event. The first press of the toggle key sets ImGui up.
 * Draw then builds and renders a frame and stores which input ImGui wants, which later HandleEvent
 * calls use for their answer. Values read from the options stay in m_values, by property id, until
 * Forget drops them or the property goes.
 */
#include "platform/render/DebugConsole.h"

#include "platform/data/Debug.h"
#include "platform/data/DebugOptions.h"
#include "platform/render/FontCache.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace Render {
namespace {

// Readable on a 540-point-wide phone window.
constexpr float kFontPixels = 18.0f;
// Applies to the style's paddings and spacings; the text size comes from the font.
constexpr float kSizeScale = 1.25f;
constexpr float kMargin = 8.0f;
constexpr float kHeightShare = 0.6f;  // of the window, leaving the game's lower part in view

// What the user chose this frame; run after the layout, since it may add or remove entries.
struct Choice {
    // Held as copies, since the entry they came from may be gone while the choice runs.
    std::string category;
    std::string name;
    std::optional<int> value;  // a property's new value; none: an action
};

// Touches are grouped with the mouse, so both get their answer in HandleEvent by the same test.
bool IsPointerEvent(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return true;
        default: return false;
    }
}

bool IsKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}

}  // namespace

std::unique_ptr<DebugConsole> DebugConsole::Create(SDL_Window* window, SDL_Renderer* renderer,
                                                   Engine::DebugOptions& options) {
    return std::unique_ptr<DebugConsole>(new DebugConsole(window, renderer, options));
}

DebugConsole::DebugConsole(SDL_Window* window, SDL_Renderer* renderer, Engine::DebugOptions& options)
    : m_window(window), m_renderer(renderer), m_options(options) {}

// A failure part-way leaves what was already made for the destructor to release.
bool DebugConsole::Start() {
    m_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the console's is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // ImGui stops the process on a font file it cannot read, so look first.
    const std::string font = FontCache::FontFile(false);
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // font.
    std::error_code ec;
    if (!font.empty() && std::filesystem::is_regular_file(font, ec)) {
        io.Fonts->AddFontFromFileTTF(font.c_str(), kFontPixels);
    } else {
        Engine::Debug::LogWarning("Debug console: no UI font (install fonts-dejavu-core or set SANDART_FONT); "
                                  "ImGui's small built-in font is used");
        io.Fonts->AddFontDefault();
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(kSizeScale);
    if (!ImGui_ImplSDL2_InitForSDLRenderer(m_window)) {
        Engine::Debug::LogError("Debug console: ImGui's SDL backend did not start; there is no console");
        return false;
    }
    // Set before the renderer's Init, so that the backend is shut down even when that fails.
    m_backendStarted = true;
    if (!m_draw.Init(m_renderer)) return false;
    // The atlas is built and in its texture: the font file and the atlas's own pixels can go.
    io.Fonts->ClearInputData();
    io.Fonts->ClearTexData();
    // A change reported by the options drops the cached value, so the next Layout reads it again.
    // The callback holds `this`, so it must not be called after the console is gone.
    m_changed = m_options.SubscribeChanged(
        [this](std::string_view category, std::string_view name) { Forget(category, name); });
    return true;
}

// m_started is empty until the first try and then keeps the result, so a failed start is not
// repeated at the next key press.
bool DebugConsole::Started() {
    if (!m_started) m_started = Start();
    return *m_started;
}

// The backend goes first, because its shutdown still needs the ImGui context.
DebugConsole::~DebugConsole() {
    if (m_backendStarted) ImGui_ImplSDL2_Shutdown();
    if (m_context != nullptr) ImGui::DestroyContext(m_context);
}

bool DebugConsole::HandleEvent(const SDL_Event& event) {
    // Press, repeat and release are all taken, even when the start fails, but a held key toggles
    // once because repeats are skipped.
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == ToggleKey) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && (m_open || Started())) {
            m_open = !m_open;
            // These answers belong to the last drawn frame. Until the next Draw, a newly opened
            // console withholds no pointer or key events but the toggle's.
            m_wantsPointer = false;
            m_consoleRect.reset();
            m_wantsKeyboard = false;
            // Where the pointer is until it moves: SDL's state from the window's events.
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            m_pointer.reset();
            // SDL gives the position relative to the focused window, so it means nothing here when
            // another window has the focus.
            if (SDL_GetMouseFocus() == m_window) m_pointer = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
        }
        return true;
    }
    // The toggle key's character, which would otherwise land in a field.
    if (event.type == SDL_TEXTINPUT && std::strcmp(event.text.text, "`") == 0) return true;
    // The character test stands before this because the press that closes the console produces a
    // character too.
    if (!m_open) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    TrackPointer(event);
    if (IsPointerEvent(event.type)) {
        // m_wantsPointer dates from the last Draw, so a move onto the console and a press before
        // the next frame would slip past it; the rectangle catches that. ImGui's own answer covers
        // what lies outside the rectangle, such as an open combo list.
        const bool overConsole = m_pointer && m_consoleRect && SDL_PointInFRect(&*m_pointer, &*m_consoleRect);
        return m_wantsPointer || overConsole;
    }
    if (IsKeyboardEvent(event.type)) return m_wantsKeyboard;
    return false;
}

void DebugConsole::TrackPointer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            m_pointer = SDL_FPoint{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m_pointer = SDL_FPoint{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) m_pointer.reset();
            break;
        default: break;
    }
}

void DebugConsole::Draw() {
    if (!m_open) return;
    ImGui_ImplSDL2_NewFrame();
    // Set after the backend's new frame, which may write a position of its own, and before
    // ImGui's, which reads it. -FLT_MAX is ImGui's mark for no mouse.
    ImGui::GetIO().MousePos = m_pointer ? ImVec2(m_pointer->x, m_pointer->y) : ImVec2(-FLT_MAX, -FLT_MAX);
    ImGui::NewFrame();
    Layout();
    ImGui::Render();
    m_draw.Draw(*ImGui::GetDrawData());
    const ImGuiIO& io = ImGui::GetIO();
    // Layout may have cleared m_open through the window's close button, and a closed console wants
    // nothing.
    m_wantsPointer = m_open && io.WantCaptureMouse;
    m_wantsKeyboard = m_open && io.WantCaptureKeyboard;
}

void DebugConsole::Layout() {
    const ImGuiIO& io = ImGui::GetIO();
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_Once);
    // As wide as the window, as tall as its entries up to a share of the window.
    const float width = io.DisplaySize.x - 2 * kMargin;
    // In a 540x960 window the width is fixed at 540 - 2 * 8 = 524 and the height stops at 960 *
    // 0.6 = 576.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, io.DisplaySize.y * kHeightShare));
    m_consoleRect.reset();
    // False when collapsed; ImGui needs the matching End even then.
    if (!ImGui::Begin("Debug console  (` closes)", &m_open, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::End();
        return;
    }
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    m_consoleRect = SDL_FRect{at.x, at.y, size.x, size.y};
    // Values last read, kept only for the properties there are now.
    std::unordered_map<int, int> values;
    for (const auto& property : m_options.Properties()) {
        auto kept = m_values.find(property.id);
        // The getter runs when no value is cached, not on each frame; a property without one
        // starts at 0.
        values[property.id] = kept != m_values.end() ? kept->second : property.get ? property.get() : 0;
    }
    m_values.swap(values);

    std::optional<Choice> choice;
    for (const std::string& category : m_options.Categories()) {
        // Keeps entries of the same name in different categories apart for ImGui.
        ImGui::PushID(category.c_str());
        if (ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const auto& property : m_options.Properties()) {
                if (property.category != category) continue;
                // A working copy: the cache is refreshed through Forget, not by the edit itself.
                int value = m_values[property.id];
                bool changed = false;
                if (property.choices.empty()) {
                    // Typing commits on Enter; the step buttons at once.
                    changed = ImGui::InputInt(property.name.c_str(), &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue);
                } else {
                    // The value is an index into the choices: with three of them, 0 to 2 show a
                    // name, while -1 or 3 shows "?".
                    const bool known = value >= 0 && value < static_cast<int>(property.choices.size());
                    if (ImGui::BeginCombo(property.name.c_str(), known ? property.choices[value].c_str() : "?")) {
                        for (int i = 0; i < static_cast<int>(property.choices.size()); ++i) {
                            if (ImGui::Selectable(property.choices[i].c_str(), i == value)) {
                                value = i;
                                changed = true;
                            }
                        }
                        ImGui::EndCombo();
                    }
                }
                if (changed) choice = Choice{property.category, property.name, value};
            }
            // Buttons flow in rows as wide as the window.
            const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
            bool first = true;
            for (const auto& action : m_options.Actions()) {
                if (action.category != category) continue;
                const float buttonWidth = ImGui::CalcTextSize(action.name.c_str()).x + 2 * style.FramePadding.x;
                // With the last button ending at 300, spacing 10 and a new width of 150, the sum
                // 460 stays on the row if `right` is 508 and wraps if it is 400. The first button
                // must not join the property above it.
                if (!first && ImGui::GetItemRectMax().x + style.ItemSpacing.x + buttonWidth < right) ImGui::SameLine();
                first = false;
                if (ImGui::Button(action.name.c_str())) choice = Choice{action.category, action.name, std::nullopt};
            }
        }
        ImGui::PopID();
    }
    ImGui::End();

    if (!choice) return;
    if (!choice->value) {
        m_options.Invoke(choice->category, choice->name);
        return;
    }
    // If the owner turns a typed 12 into 10, the next Layout shows the 10 its getter returns.
    m_options.Set(choice->category, choice->name, *choice->value);
    // Read back what the owner made of it.
    Forget(choice->category, choice->name);
}

// The cache is keyed by id, so the names are looked up first; a name that matches no property
// changes nothing.
void DebugConsole::Forget(std::string_view category, std::string_view name) {
    for (const auto& property : m_options.Properties()) {
        if (property.category == category && property.name == name) m_values.erase(property.id);
    }
}

}  // namespace Render
