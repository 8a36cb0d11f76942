#pragma once
// Draws Dear ImGui's draw lists with SDL_Renderer (SDL_RenderGeometryRaw), for the debug
// console: Debian's ImGui brings the SDL2 input backend but no SDL_Renderer one. Owns the
// font atlas texture. Needs a current ImGui context with its fonts added; the renderer
// outlives this object. Main thread only.

#include <SDL.h>

struct ImDrawData;

namespace Render {

class ImGuiRenderer {
public:
    // Builds the current context's font atlas into a texture of `renderer`; false with SDL's
    // error logged when the texture cannot be made (Draw then draws nothing).
    bool Init(SDL_Renderer* renderer);
    ~ImGuiRenderer();
    ImGuiRenderer() = default;
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Onto the renderer's current target, in window coordinates scaled to its output; valid
    // after ImGui::Render() and until the next NewFrame(). Leaves the clip rectangle, scale
    // and draw blend mode as it found them.
    void Draw(const ImDrawData& data);

private:
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_fontTexture = nullptr;
};

}  // namespace Render
