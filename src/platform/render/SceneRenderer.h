#pragma once
// Draws what the cameras see, each enabled camera in turn by depth (lower first; equal depths
// in the order they were enabled), over the one before: a Skybox or SolidColor camera first
// fills the view with its background colour (or the scene's skybox colour for a skybox
// camera), a Depth or Nothing camera draws over what is there (there is no depth buffer to
// clear). A camera draws every mesh, skinned mesh, sprite and particle of the loaded scenes on
// a layer in its culling mask, but for the meshes and skinned meshes under a screen-space
// canvas, which the UI renderer draws in canvas order (DrawScreenSpace). What a camera draws is
// projected on the CPU and handed to a TriangleBatcher, which sorts it by depth and fills the view. Opaque
// and see-through triangles (material alpha below 1, a transparent render queue, particles) go
// in one far-to-near order, so the back of a glass lies behind the sand and its front over it;
// see-through triangles sort by their nearest corner, and win ties.
//
// Shading: lambert from a fixed directional light plus ambient, on the material colour (times
// vertex colours and the main texture where there is one). Backdrops, pictures and unlit
// shaders keep their authored colour. Back faces are culled except for see-through materials.
// Triangles with a corner nearer than the near plane are dropped, not clipped.
//
// The scene's light settings, read from the global shader values each frame: with
// "_UseCustomSpecDir" set, lit see-through materials (glass) get a highlight from "_SpecDir";
// with "SCREENSPACE_FOG", meshes mix towards a colour running from "_FogBottomColor" at the
// bottom of the view to "_FogTopColor" at its top, by distance past "_FogStart" over
// "_FogLength", as strong as the fog colour's alpha. A "...Vignette" material draws its mesh
// as a frame on the view's edges: outer ring in "_Tint" times "_Transparency", inner ring
// clear, inset by "_Width" of the shorter side, times "_MainTex" spread over the view when it
// has one, blended by "_BlendSrc" and "_BlendDst" (the engine's factor codes; alpha blending
// without them), over everything else the camera drew.
// With "LUT", once every camera has drawn, the view is graded through "_ColorGrade_LUT": a
// strip of "_LutColors" blue slices, each "_LutColors" square (red across, green up), read
// between its entries and mixed in by "_LutIntensity"; a strip of any other size is logged
// once and the view left ungraded. The UI drawn after it is not graded.
// A mesh whose first material has a "_SwayAmplitude" sways: each vertex moves along
// "_SwayDirection" (object space) by the amplitude times its weight (texture channel 3's x),
// on a sine of game time times "_SwaySpeed" plus the copy's phase (channel 3's z, which
// VertexAnimationShifter sets).
//
// Two ways to fill, the geometry call or our own Rasterizer (see TriangleBatcher.h).
//
// Called by the frontend in the Render frame step, main thread only. Owns the SDL textures it
// makes: destroy it (or call ReleaseTextures) before the SDL_Renderer.

#include "platform/engine/graphics/Mesh.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TriangleBatcher.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
class Camera;
class Material;
class MeshRenderer;
class Renderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Texture2D;
}  // namespace Engine

namespace Render {

class SceneRenderer {
public:
    // What the last Draw did (tests, benchmarks).
    struct FrameStats {
        int triangles = 0;  // drawn, after culling
        int drawCalls = 0;  // batches sent to SDL (geometry, or one rectangle for an aligned quad)
        int bakes = 0;      // skinned meshes re-baked
    };

    using Fill = TriangleBatcher::Fill;

    // `rasterThreads`: worker threads the rasterizer may use besides the caller.
    explicit SceneRenderer(int rasterThreads = Rasterizer::DefaultThreads()) : m_batcher(rasterThreads) {}
    ~SceneRenderer() { ReleaseTextures(); }
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the cameras' views into the current render target (viewWidth x viewHeight pixels),
    // their aspect taken from the view size. Without a camera it draws nothing. `target`, when
    // the caller has it, is the surface the renderer draws into: the rasterizer then fills it
    // directly for a camera that clears (TriangleBatcher::BeginView).
    void Draw(SDL_Renderer* renderer, int viewWidth, int viewHeight, SDL_Surface* target = nullptr);
    // True when Draw will set every pixel of the view (the first camera clears it), so the
    // caller need not clear it first.
    static bool CoversView();
    // The UI's 3D pass, once a frame: StartScreenSpace, then DrawScreenSpace for each mesh or
    // skinned-mesh renderer in canvas order. Each is drawn over what the target holds, seen
    // from the front of a screen-space canvas: its world space is the view's pixels (y up, z
    // away from the viewer), lit and shaded as the scene is, without the scene's fog.
    void StartScreenSpace(SDL_Renderer* renderer, int viewWidth, int viewHeight);
    void DrawScreenSpace(SDL_Renderer* renderer, Engine::Renderer& meshRenderer);
    // Frees the SDL textures and baked meshes; the next Draw makes them again.
    void ReleaseTextures();
    void SetFill(Fill fill) { m_batcher.SetFill(fill); }

    const TextureCache& Textures() const { return m_batcher.Textures(); }
    const FrameStats& LastFrame() const { return m_stats; }

private:
    struct Projected {
        SDL_FPoint point;
        float depth;   // distance along the view direction
        float lambert; // normal . light, per vertex when the mesh has normals
        float highlight; // specular, 0..1, when the scene sets a specular direction
        Engine::Vector3 view;  // view space (z towards the viewer)
    };
    struct MeshStyle {
        Engine::Color color;
        Engine::Texture2D* texture = nullptr;
        bool transparent = false;
        bool lit = true;
    };
    // What the scene's light settings hand the renderer, read once a frame.
    struct Lighting {
        bool specular = false;
        Engine::Vector3 toLightView;  // "_SpecDir" in view space
        bool fog = false;             // "SCREENSPACE_FOG"
        Engine::Color fogTop;
        Engine::Color fogBottom;
        float fogStart = 0.0f;
        float fogLength = 1.0f;
    };
    // Triangles blended by other factors than the usual alpha blending.
    struct Factored {
        std::vector<SDL_Vertex> vertices;
        Engine::Handle<Engine::Texture2D> texture;
        RasterBlend factors;
    };
    struct GradeCached {
        std::uint32_t key = 0;  // the source colour, 0xRRGGBB
        std::uint8_t r = 0, g = 0, b = 0;
        bool filled = false;
    };
    struct Baked {
        Engine::Handle<Engine::SkinnedMeshRenderer> renderer;
        Engine::Handle<Engine::Mesh> source;
        std::unique_ptr<Engine::Mesh> mesh;
        std::vector<float> weights;
        int vertexCount = -1;
    };

    void SetUpView(const Engine::Camera& camera, int viewWidth, int viewHeight);
    // The mesh of a mesh or skinned-mesh renderer, with its materials; nothing for other renderers.
    void AddRendererMesh(Engine::Renderer& renderer);
    // A view-space point in view pixels, y down.
    SDL_FPoint ToScreen(const Engine::Vector3& view) const;
    void Gather();
    void AddMesh(const Engine::Mesh& mesh, const Engine::Matrix4x4& localToWorld,
                 const std::vector<Engine::Handle<Engine::Material>>& materials);
    void AddVignette(const Engine::Mesh& mesh, const std::vector<int>& indices, const Engine::Material& material);
    Engine::Color Fogged(const Engine::Color& color, const Projected& p) const;
    void AddSprite(const Engine::SpriteRenderer& sprite);
    void AddParticles(const Engine::ParticleSystem& system);
    const Engine::Mesh* BakedMesh(Engine::SkinnedMeshRenderer& renderer);
    // The mesh's vertices moved by the material's sway at this game time.
    const std::vector<Engine::Vector3>& Swayed(const Engine::Mesh& mesh, const Engine::Material& material);
    // The scene's colour grading over what the cameras drew, before the UI goes on top.
    void Grade(SDL_Renderer* renderer, int viewWidth, int viewHeight, SDL_Surface* target);
    // Runs `change` on the view's RGBA32 pixels: the lent surface's own, else a copy read back
    // and drawn over the view.
    void EditView(SDL_Renderer* renderer, int viewWidth, int viewHeight, SDL_Surface* target,
                  const std::function<void(std::uint8_t*, std::ptrdiff_t)>& change);
    void DrawFactored(SDL_Renderer* renderer, SDL_Surface* target);
    void GradePixels(std::uint8_t* pixels, std::ptrdiff_t pitch, int width, int height, const Engine::Texture2D& lut,
                     int colors, float intensity);
    MeshStyle StyleOf(const Engine::Material& material);

    TriangleBatcher m_batcher;
    std::unordered_map<std::uint64_t, Baked> m_baked;  // by renderer instance id
    FrameStats m_stats;

    // The view of this frame.
    Lighting m_lighting;
    Engine::Matrix4x4 m_worldToView;
    Engine::Matrix4x4 m_projection;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_pixelsPerUnitAtOne = 1.0f;  // screen pixels per world unit one unit away (ortho: at any depth)
    bool m_orthographic = false;
    int m_cullingMask = ~0;

    // Reused from frame to frame: no allocation once they have grown.
    std::vector<Projected> m_projected;
    std::vector<Engine::Vector2> m_uv;
    std::vector<Engine::Vector4> m_sway;
    std::vector<Engine::Vector3> m_swayed;
    std::vector<GradeCached> m_gradeCache;
    std::vector<std::uint8_t> m_viewPixels;  // the view read back, when no surface is lent
    SDL_Texture* m_viewTexture = nullptr;    // ... and written back through this
    std::vector<Factored> m_factored;        // this camera's, drawn after its view
    Rasterizer m_factoredRaster{0};
    std::uint64_t m_refusedLut = 0;           // the strip last logged as the wrong size
};

}  // namespace Render
