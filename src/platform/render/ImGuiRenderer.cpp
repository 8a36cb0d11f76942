/*
 * Turns ImGui's finished draw data into SDL_Renderer geometry calls. Init uploads the font atlas
 * as a texture and stores its pointer as the atlas's texture ID, which comes back to Draw through
 * the commands that use the atlas. Draw switches the renderer to window points and submits the
 * command lists in their order, each command under its own clip rectangle.
 */
#include "platform/render/ImGuiRenderer.h"

#include "platform/data/Debug.h"

#include <imgui.h>

#include <cstddef>

namespace Render {

bool ImGuiRenderer::Init(SDL_Renderer* renderer) {
    m_renderer = renderer;
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    m_fontTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (m_fontTexture == nullptr) {
        Engine::Debug::LogError("Debug console: no font texture ({}); the console is not drawn", SDL_GetError());
        return false;
    }
    SDL_UpdateTexture(m_fontTexture, nullptr, pixels, width * 4);
    // Textured triangles blend by their texture's mode, not the draw blend mode, and the glyph
    // shapes live in the atlas's alpha.
    SDL_SetTextureBlendMode(m_fontTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_fontTexture, SDL_ScaleModeLinear);
    io.Fonts->SetTexID(static_cast<ImTextureID>(m_fontTexture));
    return true;
}

// Makes no ImGui call, so the context may already be gone; the renderer may not.
ImGuiRenderer::~ImGuiRenderer() {
    if (m_fontTexture != nullptr) SDL_DestroyTexture(m_fontTexture);
}

void ImGuiRenderer::Draw(const ImDrawData& data) {
    // An empty display size would also divide by zero in the scale below.
    if (m_fontTexture == nullptr || data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0) return;
    int outputWidth = 0;
    int outputHeight = 0;
    // A window 540 points wide with 1080 pixels of output gets a scale of 2, so a vertex at x =
    // 100 lands on pixel 200.
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);

    float oldScaleX = 1;
    float oldScaleY = 1;
    SDL_RenderGetScale(m_renderer, &oldScaleX, &oldScaleY);
    const bool wasClipped = SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE;
    SDL_Rect oldClip{};
    SDL_RenderGetClipRect(m_renderer, &oldClip);
    SDL_BlendMode oldBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(m_renderer, &oldBlend);

    // ImGui lays out in window points; a high-density output has more pixels per point.
    SDL_RenderSetScale(m_renderer, static_cast<float>(outputWidth) / data.DisplaySize.x,
                       static_cast<float>(outputHeight) / data.DisplaySize.y);
    // Untextured triangles (frames, fills) blend by the draw blend mode.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The console adds no callbacks; only ImGui's own would be skipped here.
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
            // One viewport, at the window's origin: clip rectangles are window points.
            const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                                static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                                static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
            // Tested after truncation to whole points: a clip 0.6 wide becomes 0 and its command
            // is dropped.
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(m_renderer, &clip);
            // Indices count from VtxOffset, so the vertex base moves up by it and the vertex count
            // given to SDL shrinks by it: 1000 vertices at offset 400 leave 600.
            const ImDrawVert* vertices = list.VtxBuffer.Data + cmd.VtxOffset;
            // Position, texture coordinate and colour are interleaved in ImDrawVert, so all three
            // pointers advance by the whole struct.
            constexpr int stride = static_cast<int>(sizeof(ImDrawVert));
            // ImU32 colours are R, G, B, A bytes in memory, as SDL_Color is.
            SDL_RenderGeometryRaw(m_renderer, static_cast<SDL_Texture*>(cmd.GetTexID()), &vertices->pos.x, stride,
                                  reinterpret_cast<const SDL_Color*>(&vertices->col), stride, &vertices->uv.x, stride,
                                  list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                                  list.IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                                  static_cast<int>(sizeof(ImDrawIdx)));
        }
    }
    SDL_SetRenderDrawBlendMode(m_renderer, oldBlend);
    SDL_RenderSetClipRect(m_renderer, wasClipped ? &oldClip : nullptr);
    SDL_RenderSetScale(m_renderer, oldScaleX, oldScaleY);
}

}  // namespace Render
