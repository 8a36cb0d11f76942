/*
 * Turns loaded scenes into screen-space triangles and hands them, each with a depth key, to a
 * shared batcher. For each camera, lowest depth first, view state (matrices, clip planes,
 * lighting, culling mask) is set up before anything is gathered, because the mesh, sprite and
 * particle steps all read it. Vignettes with unusual blend factors wait in a list until the
 * camera's batch has ended, then go through the CPU rasterizer. Colour grading comes last, once
 * over the finished picture. A second path reuses the mesh code for single renderers in a view
 * measured in pixels.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/graphics/RenderSettings.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/math/Vector4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

namespace Render {

namespace {

// Light from the upper left, a little in front of the scene (towards the camera's side).
const Engine::Vector3 kLightDirection = Engine::Vector3(-0.4f, 0.75f, -0.55f).Normalized();
// Ambient and diffuse add up to 1, so a surface facing the light keeps its authored colour and one
// turned away falls to 62% of it.
constexpr float kAmbient = 0.62f;
constexpr float kDiffuse = 0.38f;
// Glass highlights from the scene's specular direction, when it sets one.
constexpr float kShininess = 40.0f;
// Scales the highlight before it is added to the colour and used to close the gap between alpha
// and 1: a full highlight takes alpha 0.4 to 0.4 + 0.7 x 0.6 = 0.82.
constexpr float kHighlight = 0.7f;
// Materials at or past this queue are see-through.
constexpr int kTransparentQueue = 3000;
// Particles below this radius in pixels are quads; larger ones are octagons.
constexpr float kRoundParticleRadius = 2.5f;
// Makes even the smallest particle a quad 1.5 pixels wide, so it spans at least one pixel centre
// and does not flicker out as it moves.
constexpr float kMinParticleRadius = 0.75f;

SDL_Color ToSdl(const Engine::Color& c) {
    // Rounded half up, as lround rounds these non-negative values, without its library call
    // (every corner of every triangle comes through here); the fraction is exact in a float.
    const auto byte = [](float v) {
        // Clamped before the cast because glass highlights push channels past 1: 1.2 would scale
        // to 306 and wrap to 50 in a byte. A value of 0.5 scales to 127.5 and becomes 128.
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        const int whole = static_cast<int>(scaled);
        return static_cast<Uint8>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Engine::Color Multiply(const Engine::Color& a, const Engine::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Does not clamp t, so values outside 0 to 1 extrapolate; Fogged clamps its height and distance
// before calling.
Engine::Color Lerp(const Engine::Color& a, const Engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Flat content keeps its authored colour: light would only dim it.
bool IsUnlit(std::string_view shader) {
    return shader.ends_with("Backdrop") || shader.ends_with("Picture") || shader.ends_with("Particle") ||
           shader.find("Unlit") != std::string_view::npos;
}

// A frame at the screen's edges, placed in screen space from its mesh (see AddVignette).
bool IsVignette(std::string_view shader) { return shader.ends_with("Vignette"); }

// With other flags the camera draws over what earlier cameras left.
bool Clears(const Engine::Camera& camera) {
    const Engine::CameraClearFlags flags = camera.ClearFlags();
    return flags == Engine::CameraClearFlags::SolidColor || flags == Engine::CameraClearFlags::Skybox;
}

// A layer is a bit number in the mask: layer 5 is drawn when the mask has bit 32 set.
bool Visible(const Engine::Component& component, int cullingMask) {
    return component.IsActiveAndEnabled() && !component.IsDestroying() &&
           (cullingMask & (1 << component.GetGameObject().Layer())) != 0;
}

// The enabled cameras by depth; equal depths keep the order they were enabled in.
std::vector<Engine::Camera*> CameraStack() {
    // An empty list makes Draw and CoversView behave as with no camera. It also means Gather,
    // which needs a current runtime, is reached only when there is one.
    if (!Engine::Runtime::HasCurrent()) return {};
    std::vector<Engine::Camera*> cameras = Engine::Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Engine::Camera* a, const Engine::Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

// Far enough either side of a screen-space canvas for any model placed in it.
constexpr float kScreenSpaceDepth = 1e5f;

// Per-vertex weight (x) and phase (z) of a swaying mesh.
constexpr int kSwayChannel = 3;

// Graded colours remembered by their source colour: flat content repeats a few colours.
constexpr std::size_t kGradeCacheSize = 4096;

// One axis of the grading table: the entries either side of each byte value, and the far one's weight.
struct GradeAxis {
    std::array<int, 256> low{};
    std::array<int, 256> high{};
    std::array<float, 256> weight{};

    // Needs at least two colours, which Grade checks before it gets here. Working out all 256 byte
    // values once saves this arithmetic for every pixel.
    explicit GradeAxis(int colors) {
        for (int v = 0; v < 256; ++v) {
            // Spreads 0 to 255 over the table's entries: with 16 colours, 100 lands at 5.88, so
            // low is 5, high is 6 and the weight of high is 0.88.
            const float at = static_cast<float>(v) * static_cast<float>(colors - 1) / 255.0f;
            low[v] = std::min(static_cast<int>(at), colors - 1);
            // Value 255 lands exactly on the last entry; holding high there keeps the lookup
            // inside the table, and its weight is 0.
            high[v] = std::min(low[v] + 1, colors - 1);
            weight[v] = at - static_cast<float>(low[v]);
        }
    }
};

}  // namespace

// Call this before drawing with another SDL renderer: EditView keeps its texture between frames
// and compares only the size, so one made by the old renderer would be used again. Baked meshes go
// too and are rebuilt when next drawn.
void SceneRenderer::ReleaseTextures() {
    m_batcher.ReleaseTextures();
    m_baked.clear();
    if (m_viewTexture != nullptr) SDL_DestroyTexture(m_viewTexture);
    m_viewTexture = nullptr;
}

void SceneRenderer::Draw(SDL_Renderer* renderer, int viewWidth, int viewHeight, SDL_Surface* target) {
    // Reset before gathering, since BakedMesh counts its bakes here along the way.
    m_stats = {};
    m_batcher.StartFrame(renderer);
    // Drops baked meshes whose renderer has gone. BakedMesh fills in the handle as it first bakes
    // an entry, so an entry in use is not caught by this.
    std::erase_if(m_baked, [](const auto& item) { return !item.second.renderer; });

    // No camera: the view keeps whatever the frontend cleared it to.
    if (viewWidth <= 0 || viewHeight <= 0) return;
    for (Engine::Camera* camera : CameraStack()) {
        // Must come before Gather: projection, culling and lighting all read the state it leaves.
        SetUpView(*camera, viewWidth, viewHeight);
        // A skybox camera shows the scene's skybox colour when the scene has one.
        const Engine::Material* skybox = Engine::RenderSettings::Skybox();
        SDL_Color background = ToSdl(camera->ClearFlags() == Engine::CameraClearFlags::Skybox && skybox != nullptr
                                         ? skybox->Color()
                                         : camera->BackgroundColor());
        // A cleared view is opaque whatever alpha the colour was given.
        background.a = 255;
        m_batcher.BeginView(renderer, viewWidth, viewHeight, Clears(*camera), background, target);
        Gather();
        m_batcher.EndView(renderer);
        // In front of all the camera drew.
        DrawFactored(renderer, target);
    }
    // Graded once after the last camera; doing it per camera would grade the lower cameras' pixels
    // again.
    Grade(renderer, viewWidth, viewHeight, target);
    // These count what went through the batcher; triangles drawn by DrawFactored are not among
    // them.
    m_stats.triangles = m_batcher.Triangles();
    m_stats.drawCalls = m_batcher.DrawCalls();
}

// Looks only at the camera drawn first. When that one clears, nothing put in the view before Draw
// remains visible.
bool SceneRenderer::CoversView() {
    const std::vector<Engine::Camera*> cameras = CameraStack();
    return !cameras.empty() && Clears(*cameras.front());
}

// Sets up a view where one unit is one pixel, with the origin at the bottom left and y up. Call it
// once, then DrawScreenSpace for each renderer. Lighting is reset, so fog and highlights left by a
// camera do not carry over. The culling mask is left alone because AddRendererMesh does not test
// it.
void SceneRenderer::StartScreenSpace(SDL_Renderer* renderer, int viewWidth, int viewHeight) {
    m_batcher.StartFrame(renderer);
    std::erase_if(m_baked, [](const auto& item) { return !item.second.renderer; });
    m_lighting = {};
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    // A negative near plane lets parts on both sides of z = 0 pass the depth test: a vertex at z =
    // -500 has depth -500, still well above -100000.
    m_near = -kScreenSpaceDepth;
    m_far = kScreenSpaceDepth;
    m_orthographic = true;
    // Seen as a camera at the origin looking along +z sees it: view space looks down -z.
    m_worldToView = Engine::Matrix4x4::Scale(Engine::Vector3(1.0f, 1.0f, -1.0f));
    m_projection = Engine::Matrix4x4::Ortho(0.0f, static_cast<float>(viewWidth), 0.0f, static_cast<float>(viewHeight),
                                            m_near, m_far);
    m_pixelsPerUnitAtOne = 1.0f;
}

// Each renderer gets a batch of its own with no clearing, so a later call draws over an earlier
// one whatever their depths.
void SceneRenderer::DrawScreenSpace(SDL_Renderer* renderer, Engine::Renderer& meshRenderer) {
    if (m_viewWidth <= 0 || m_viewHeight <= 0) return;
    m_batcher.BeginView(renderer, m_viewWidth, m_viewHeight, false, {}, nullptr);
    AddRendererMesh(meshRenderer);
    m_batcher.EndView(renderer);
}

void SceneRenderer::SetUpView(const Engine::Camera& camera, int viewWidth, int viewHeight) {
    using Engine::Shader;
    // Starts from no fog and no highlight, so that a setting switched off since the last camera
    // does not linger.
    m_lighting = {};
    if (Shader::GetGlobalInt("_UseCustomSpecDir") == 1) {
        const Engine::Vector4 direction = Shader::GetGlobalVector("_SpecDir");
        const Engine::Vector3 toLight(direction.x, direction.y, direction.z);
        // A zero vector has no direction to normalise, so highlights stay off.
        if (toLight.SqrMagnitude() > 0.0f) {
            m_lighting.specular = true;
            // Turned into view space because AddMesh works out highlights there, where the eye is
            // at the origin.
            m_lighting.toLightView = camera.WorldToCameraMatrix().MultiplyVector(toLight).Normalized();
        }
    }
    if (Shader::IsKeywordEnabled("SCREENSPACE_FOG")) {
        m_lighting.fog = true;
        m_lighting.fogTop = Shader::GetGlobalColor("_FogTopColor");
        m_lighting.fogBottom = Shader::GetGlobalColor("_FogBottomColor");
        m_lighting.fogStart = Shader::GetGlobalFloat("_FogStart");
        // Fogged divides by this. A length of 0 becomes a very short one, which looks like a sharp
        // step at the fog's start.
        m_lighting.fogLength = std::max(Shader::GetGlobalFloat("_FogLength"), 1e-3f);
    }
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    m_near = camera.NearClipPlane();
    m_far = camera.FarClipPlane();
    m_orthographic = camera.Orthographic();
    m_cullingMask = camera.CullingMask();
    m_worldToView = camera.WorldToCameraMatrix();
    // The view's own aspect: the target may differ from the engine's screen size.
    const float aspect = static_cast<float>(viewWidth) / static_cast<float>(viewHeight);
    const float halfHeightPixels = 0.5f * static_cast<float>(viewHeight);
    if (m_orthographic) {
        const float size = camera.OrthographicSize();
        m_projection = Engine::Matrix4x4::Ortho(-size * aspect, size * aspect, -size, size, m_near, m_far);
        // The orthographic size is half the view's height in units: 600 pixels at size 5 give 300
        // / 5 = 60 pixels per unit, at any depth.
        m_pixelsPerUnitAtOne = halfHeightPixels / size;
    } else {
        m_projection = Engine::Matrix4x4::Perspective(camera.FieldOfView(), aspect, m_near, m_far);
        // Pixels per unit at depth 1, which AddParticles divides by the particle's depth. With a
        // 60 degree field and 600 pixels this is 300 / 0.577, about 520, so about 52 at depth 10.
        m_pixelsPerUnitAtOne = halfHeightPixels / std::tan(camera.FieldOfView() * 0.5f * Engine::Mathf::Deg2Rad);
    }
}

void SceneRenderer::Gather() {
    for (Engine::Scene* scene : Engine::Runtime::Current().LoadedScenes()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>(false)) {
                if (!Visible(*renderer, m_cullingMask)) continue;
                // Sprites are picked out first, so the canvas test below applies only to the other
                // renderers: those under a screen-space canvas have no place in a camera's view.
                if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(renderer)) {
                    AddSprite(*sprite);
                } else if (Engine::UI::Canvas::ScreenSpaceCanvasOf(renderer->GetGameObject()) == nullptr) {
                    AddRendererMesh(*renderer);
                }
            }
            for (Engine::ParticleSystem* system : root->GetComponentsInChildren<Engine::ParticleSystem>(false)) {
                if (Visible(*system, m_cullingMask)) AddParticles(*system);
            }
        }
    }
}

// A skinned renderer draws its cached baked mesh, a plain one the mesh of the filter on the same
// object. Other kinds, and renderers with no mesh, add nothing.
void SceneRenderer::AddRendererMesh(Engine::Renderer& renderer) {
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(&renderer)) {
        if (const Engine::Mesh* mesh = BakedMesh(*skinned)) {
            AddMesh(*mesh, skinned->GetTransform().LocalToWorldMatrix(), skinned->SharedMaterials());
        }
    } else if (dynamic_cast<Engine::MeshRenderer*>(&renderer) != nullptr) {
        const auto* filter = renderer.GetGameObject().GetComponent<Engine::MeshFilter>();
        if (filter != nullptr && filter->SharedMesh() != nullptr) {
            AddMesh(*filter->SharedMesh(), renderer.GetTransform().LocalToWorldMatrix(), renderer.SharedMaterials());
        }
    }
}

// Divides by w and maps -1 to 1 onto pixels: the view's centre gives half the width and height,
// and a y of 1 gives row 0 at the top.
SDL_FPoint SceneRenderer::ToScreen(const Engine::Vector3& view) const {
    const Engine::Vector4 clip = m_projection * Engine::Vector4(view, 1.0f);
    // AddMesh projects vertices before it tests their depth, so a point level with the eye can
    // arrive with w = 0. The tiny value avoids dividing by zero, and the depth test then decides
    // about the triangle.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Engine screens run y up, SDL's y down: the one flip.
    return {(clip.x / w + 1.0f) * 0.5f * static_cast<float>(m_viewWidth),
            (1.0f - clip.y / w) * 0.5f * static_cast<float>(m_viewHeight)};
}

// Returns the renderer's mesh with its blend shapes applied, baking again only when the source
// mesh, its vertex count, its number of shapes or a weight differs from the last bake. The cache
// owns the result, so the pointer lasts until the entry is erased by Draw, StartScreenSpace or
// ReleaseTextures.
const Engine::Mesh* SceneRenderer::BakedMesh(Engine::SkinnedMeshRenderer& renderer) {
    Engine::Mesh* source = renderer.SharedMesh();
    if (source == nullptr) return nullptr;
    // Creates an empty entry on first sight; its null mesh then marks it stale.
    Baked& baked = m_baked[renderer.InstanceId()];
    const int shapes = source->BlendShapeCount();
    bool stale = baked.mesh == nullptr || baked.source.Get() != source || baked.vertexCount != source->VertexCount() ||
                 static_cast<int>(baked.weights.size()) != shapes;
    // Stops as soon as the entry is stale, which also guards the indexing: weights is known to
    // hold one value per shape only if the size test above passed.
    for (int i = 0; !stale && i < shapes; ++i) stale = baked.weights[i] != renderer.GetBlendShapeWeight(i);
    if (stale) {
        // The mesh object is kept from bake to bake and filled anew.
        if (baked.mesh == nullptr) baked.mesh = std::make_unique<Engine::Mesh>();
        renderer.BakeMesh(*baked.mesh);
        baked.renderer = &renderer;
        baked.source = source;
        baked.vertexCount = source->VertexCount();
        baked.weights.resize(shapes);
        // Remembers the weights just baked, for the comparison on the next call.
        for (int i = 0; i < shapes; ++i) baked.weights[i] = renderer.GetBlendShapeWeight(i);
        ++m_stats.bakes;
    }
    return baked.mesh.get();
}

// Being transparent changes more than blending: AddMesh then keeps back faces, lights both sides,
// adds highlights and sorts by the nearest corner. An opaque colour in a late queue counts as
// transparent as well.
SceneRenderer::MeshStyle SceneRenderer::StyleOf(const Engine::Material& material) {
    MeshStyle style;
    style.color = material.Color();
    style.transparent = style.color.a < 1.0f || material.RenderQueue() >= kTransparentQueue;
    style.lit = !IsUnlit(material.ShaderName());
    style.texture = material.MainTexture();
    return style;
}

// Projects each vertex once into m_projected, then builds triangles from it by index, submesh by
// submesh. Triangle indices must lie below the vertex count, because they are used here without a
// check.
void SceneRenderer::AddMesh(const Engine::Mesh& mesh, const Engine::Matrix4x4& localToWorld,
                            const std::vector<Engine::Handle<Engine::Material>>& materials) {
    // Submeshes share one set of vertices, so the first material alone decides whether the whole
    // mesh sways.
    const Engine::Material* first = materials.empty() ? nullptr : materials.front().Get();
    const auto& vertices = first != nullptr && first->GetFloat("_SwayAmplitude") != 0.0f ? Swayed(mesh, *first)
                                                                                       : mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const std::size_t count = vertices.size();
    // An array whose length differs from the vertex count is ignored: lighting then falls back to
    // face normals, colour to the material's own, and texture coordinates to (0, 0).
    const bool hasNormals = normals.size() == count;
    const bool hasColors = colors.size() == count;
    // AddVignette refills this scratch array from the same channel of the same mesh, so submeshes
    // that follow a vignette still read the right values.
    mesh.GetUVs(0, m_uv);
    const bool hasUV = m_uv.size() == count;

    const Engine::Matrix4x4 localToView = m_worldToView * localToWorld;
    m_projected.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Projected& p = m_projected[i];
        p.view = localToView.MultiplyPoint3x4(vertices[i]);
        // View space looks down -z, so depth grows away from the camera and is positive in front
        // of it.
        p.depth = -p.view.z;
        p.point = ToScreen(p.view);
        // Normalised after the transform because a scaled object would otherwise lengthen its
        // normals and look too bright or too dark.
        p.lambert = hasNormals ? Engine::Vector3::Dot(localToWorld.MultiplyVector(normals[i]).Normalized(),
                                                      kLightDirection)
                               : 0.0f;
        // The array is reused between meshes and keeps old values, so this has to be cleared even
        // when no highlight is computed.
        p.highlight = 0.0f;
        if (m_lighting.specular && hasNormals) {
            // Blinn-Phong in view space, on whichever side of the surface faces the camera.
            Engine::Vector3 normal = localToView.MultiplyVector(normals[i]).Normalized();
            // The eye is the origin of view space, so the way to it is the negated position.
            const Engine::Vector3 toEye = (p.view * -1.0f).Normalized();
            if (Engine::Vector3::Dot(normal, toEye) < 0.0f) normal = normal * -1.0f;
            const Engine::Vector3 half = (m_lighting.toLightView + toEye).Normalized();
            // The power keeps the highlight tight: a dot product of 0.95 already drops to about
            // 0.13. Negative values are cut to 0 first, as an even power would turn them into a
            // highlight on the wrong side.
            p.highlight = std::pow(std::max(Engine::Vector3::Dot(normal, half), 0.0f), kShininess);
        }
    }

    const auto width = static_cast<float>(m_viewWidth);
    const auto height = static_cast<float>(m_viewHeight);
    for (int submesh = 0; submesh < mesh.SubMeshCount(); ++submesh) {
        // Submesh i draws with material i; one without a material is not drawn.
        const Engine::Material* material =
            submesh < static_cast<int>(materials.size()) ? materials[submesh].Get() : nullptr;
        if (material == nullptr) continue;
        const std::vector<int>& indices = mesh.GetTriangles(submesh);
        if (IsVignette(material->ShaderName())) {
            AddVignette(mesh, indices, *material);
            continue;
        }
        const MeshStyle style = StyleOf(*material);
        // Leftover indices that do not make a full triangle are ignored.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const int i0 = indices[t];
            const int i1 = indices[t + 1];
            const int i2 = indices[t + 2];
            const Projected& a = m_projected[i0];
            const Projected& b = m_projected[i1];
            const Projected& c = m_projected[i2];
            // A triangle with any corner outside the clip range is dropped whole; nothing is cut
            // at the planes, so ToScreen's results for such corners are not drawn.
            if (std::min({a.depth, b.depth, c.depth}) < m_near || std::max({a.depth, b.depth, c.depth}) > m_far) continue;
            // Clockwise seen from the front in y-up screens is positive here, after the flip.
            const float area = (b.point.x - a.point.x) * (c.point.y - a.point.y) -
                               (b.point.y - a.point.y) * (c.point.x - a.point.x);
            // For example (0, 0), (10, 0), (10, 10) runs clockwise on screen and gives +100.
            // Opaque triangles turned away are skipped; see-through ones are kept from both sides.
            if (area == 0.0f || (!style.transparent && area < 0.0f)) continue;
            // Compares the bounding box with the view, so a triangle partly outside is still
            // passed on whole.
            if (std::max({a.point.x, b.point.x, c.point.x}) < 0.0f || std::min({a.point.x, b.point.x, c.point.x}) > width ||
                std::max({a.point.y, b.point.y, c.point.y}) < 0.0f || std::min({a.point.y, b.point.y, c.point.y}) > height)
                continue;

            float faceLambert = 0.0f;
            if (!hasNormals && style.lit) {
                // The view flips z, which mirrors the cross product: negate for the front normal.
                const Engine::Vector3 viewNormal = Engine::Vector3::Cross(b.view - a.view, c.view - a.view) * -1.0f;
                // The normal here is built from view-space corners, so the light has to be turned
                // into the same space.
                const Engine::Vector3 viewLight = m_worldToView.MultiplyVector(kLightDirection);
                faceLambert = Engine::Vector3::Dot(viewNormal.Normalized(), viewLight);
            }
            SDL_Vertex corners[3];
            const int corner[3] = {i0, i1, i2};
            for (int k = 0; k < 3; ++k) {
                const Projected& p = m_projected[corner[k]];
                float shade = 1.0f;
                if (style.lit) {
                    float lambert = hasNormals ? p.lambert : faceLambert;
                    // See-through surfaces show both sides: light either side.
                    if (style.transparent) lambert = std::abs(lambert);
                    // A lambert of 0 or less gives 0.62, 0.5 gives 0.81 and 1 gives the full
                    // colour.
                    shade = kAmbient + kDiffuse * std::max(lambert, 0.0f);
                }
                Engine::Color color = hasColors ? Multiply(style.color, colors[corner[k]]) : style.color;
                // Shading leaves alpha alone; darker glass is not more see-through.
                color = {color.r * shade, color.g * shade, color.b * shade, color.a};
                if (style.lit && style.transparent && p.highlight > 0.0f) {
                    // Glass shines white, and is less see-through where it does.
                    const float h = kHighlight * p.highlight;
                    // With a highlight of 0.5, h is 0.35 and alpha 0.4 rises to 0.61. Colour
                    // channels may pass 1 here; ToSdl clamps them.
                    color = {color.r + h, color.g + h, color.b + h, color.a + h * (1.0f - color.a)};
                }
                // Applied after lighting, so far surfaces settle on the fog's colour whether they
                // face the light or not.
                if (m_lighting.fog) color = Fogged(color, p);
                const Engine::Vector2 uv = hasUV ? m_uv[corner[k]] : Engine::Vector2(0.0f, 0.0f);
                corners[k] = {p.point, ToSdl(color), {uv.x, uv.y}};
            }
            // Vertex alpha below 1 is see-through too: at equal depth it goes over opaque.
            const bool blended = style.transparent || corners[0].color.a < 255 || corners[1].color.a < 255 ||
                                 corners[2].color.a < 255;
            // Glass hugs what it holds: keyed on its nearest corner, a wall in front of the sand
            // still sorts in front of it where the two meshes' tessellations differ.
            const float depth = style.transparent ? std::min({a.depth, b.depth, c.depth})
                                                  : (a.depth + b.depth + c.depth) / 3.0f;
            // A triangle blended only through its vertex alpha still sorts by its mean depth and
            // is hidden from behind, since both follow the material's style and not this flag.
            m_batcher.Push(blended, style.texture, corners[0], corners[1], corners[2], depth);
        }
    }
}

// Returns either the mesh's own vertices or m_swayed, which the next call overwrites, so the
// result has to be used up before then. Normals are not moved along, so the shading stays that of
// the resting mesh.
const std::vector<Engine::Vector3>& SceneRenderer::Swayed(const Engine::Mesh& mesh, const Engine::Material& material) {
    // Each vertex moves along "_SwayDirection" by "_SwayAmplitude" times its weight, on a sine of
    // game time at "_SwaySpeed" shifted by the copy's phase, so copies do not move in step.
    const auto& vertices = mesh.Vertices();
    mesh.GetUVs(kSwayChannel, m_sway);
    // Without a weight and phase for every vertex the mesh is drawn at rest.
    if (m_sway.size() != vertices.size()) return vertices;
    const Engine::Vector4 direction = material.GetVector("_SwayDirection");
    // The direction is not normalised, so its length scales the movement too.
    const Engine::Vector3 along =
        Engine::Vector3(direction.x, direction.y, direction.z) * material.GetFloat("_SwayAmplitude");
    // Kept in double so that the sine stays smooth when game time has grown large.
    const double time = Engine::Time::TimeSinceStart() * static_cast<double>(material.GetFloat("_SwaySpeed"));
    m_swayed.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto wave = static_cast<float>(std::sin(time + static_cast<double>(m_sway[i].z)));
        // A weight of 0 pins a vertex in place. With an amplitude of 0.2 along a unit direction, a
        // weight of 0.5 moves it by at most 0.1 either way, in the mesh's local space.
        m_swayed[i] = vertices[i] + along * (m_sway[i].x * wave);
    }
    return m_swayed;
}

void SceneRenderer::Grade(SDL_Renderer* renderer, int viewWidth, int viewHeight, SDL_Surface* target) {
    using Engine::Shader;
    if (!Shader::IsKeywordEnabled("LUT")) return;
    const Engine::Texture2D* lut = Shader::GetGlobalTexture("_ColorGrade_LUT");
    const float intensity = std::clamp(Shader::GetGlobalFloat("_LutIntensity"), 0.0f, 1.0f);
    // At zero intensity each pixel would come out as it went in, so the costly pass is skipped.
    if (lut == nullptr || intensity <= 0.0f) return;
    const int colors = Shader::GetGlobalInt("_LutColors");
    // A strip of 16 colours must be 256 x 16. The pixel count is checked as well because
    // GradePixels indexes the table without bounds checks.
    if (colors < 2 || lut->Width() != colors * colors || lut->Height() != colors ||
        lut->GetPixelData().size() != static_cast<std::size_t>(lut->Width()) * static_cast<std::size_t>(colors)) {
        // Remembers the last strip refused, so the same one does not log again every frame.
        if (m_refusedLut != lut->InstanceId()) {
            m_refusedLut = lut->InstanceId();
            Engine::Debug::LogWarning("Render: the colour-grading strip '{}' is {}x{}, not {}x{} for \"_LutColors\" {}; "
                                      "the view is drawn ungraded",
                                      lut->Name(), lut->Width(), lut->Height(), colors * colors, colors, colors);
        }
        return;
    }
    // EditView runs the function before it returns, if at all, so capturing locals by reference is
    // fine.
    EditView(renderer, viewWidth, viewHeight, target, [&](std::uint8_t* pixels, std::ptrdiff_t pitch) {
        GradePixels(pixels, pitch, viewWidth, viewHeight, *lut, colors, intensity);
    });
}

// Lets `change` edit the drawn view as RGBA32 rows. A target surface that matches in format and
// size, and needs no lock, is edited in place; otherwise the pixels are read back, changed and
// copied over the view through a texture. If the read fails, `change` is not called and the view
// stays as it was.
void SceneRenderer::EditView(SDL_Renderer* renderer, int viewWidth, int viewHeight, SDL_Surface* target,
                             const std::function<void(std::uint8_t*, std::ptrdiff_t)>& change) {
    if (target != nullptr && target->format->format == SDL_PIXELFORMAT_RGBA32 && target->w == viewWidth &&
        target->h == viewHeight && !SDL_MUSTLOCK(target)) {
        // The view's own pixels: what the software renderer still holds goes there first.
        SDL_RenderFlush(renderer);
        change(static_cast<std::uint8_t*>(target->pixels), target->pitch);
        return;
    }
    const auto rowBytes = static_cast<std::ptrdiff_t>(viewWidth) * 4;
    m_viewPixels.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(viewHeight));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_viewPixels.data(), static_cast<int>(rowBytes)) != 0)
        return;
    change(m_viewPixels.data(), rowBytes);
    int w = 0, h = 0;
    // The texture is kept between frames and made anew only when the view's size changes.
    if (m_viewTexture != nullptr && SDL_QueryTexture(m_viewTexture, nullptr, nullptr, &w, &h) == 0 &&
        (w != viewWidth || h != viewHeight)) {
        SDL_DestroyTexture(m_viewTexture);
        m_viewTexture = nullptr;
    }
    if (m_viewTexture == nullptr) {
        m_viewTexture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, viewWidth, viewHeight);
        if (m_viewTexture == nullptr) return;
        // The edited pixels replace the view. Blending them would mix the old picture back in
        // wherever alpha is below 255.
        SDL_SetTextureBlendMode(m_viewTexture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(m_viewTexture, nullptr, m_viewPixels.data(), static_cast<int>(rowBytes));
    SDL_RenderCopy(renderer, m_viewTexture, nullptr, nullptr);
}

// Runs after EndView so that the camera's picture is already there to blend with, and before the
// next camera draws over it.
void SceneRenderer::DrawFactored(SDL_Renderer* renderer, SDL_Surface* target) {
    if (m_factored.empty()) return;
    EditView(renderer, m_viewWidth, m_viewHeight, target, [&](std::uint8_t* pixels, std::ptrdiff_t pitch) {
        m_factoredRaster.Begin({pixels, pitch, m_viewWidth, m_viewHeight});
        for (const Factored& item : m_factored) {
            std::optional<RasterTexture> texture;
            if (const Engine::Texture2D* source = item.texture.Get()) {
                const auto texels = source->GetPixelData();
                // The rasterizer reads width times height texels, so a texture whose data does not
                // match its size is left out and the triangles are drawn in their vertex colours.
                if (texels.size() == static_cast<std::size_t>(source->Width()) * static_cast<std::size_t>(source->Height())) {
                    texture = RasterTexture{reinterpret_cast<const std::uint8_t*>(texels.data()),
                                            static_cast<std::ptrdiff_t>(source->Width()) * 4, source->Width(),
                                            source->Height()};
                }
            }
            m_factoredRaster.DrawTriangles(item.vertices, texture ? &*texture : nullptr, item.factors);
        }
        // Texels are read here and not in DrawTriangles, so the textures' pixel data must stay in
        // place until this returns.
        m_factoredRaster.Finish();
        // Lets go of the borrowed pixels, which belong to EditView or the target surface and may
        // not outlast this frame.
        m_factoredRaster.Begin({});
    });
    // Emptied even when EditView could not run the drawing, or the next camera would draw these
    // triangles again.
    m_factored.clear();
}

// Grades red, green and blue in place and leaves alpha as it is. Grade must have checked the
// strip's size first.
void SceneRenderer::GradePixels(std::uint8_t* pixels, std::ptrdiff_t pitch, int width, int height,
                                const Engine::Texture2D& lut, int colors, float intensity) {
    // The strip holds `colors` blue slices side by side, red along each, green up the rows;
    // a colour reads between the eight entries round it.
    const GradeAxis axis(colors);
    const std::span<const Engine::Color32> table = lut.GetPixelData();
    const int stripWidth = lut.Width();
    const auto entry = [&](int r, int g, int b) -> const Engine::Color32& {
        // With 16 colours the strip is 256 wide, so r 3, g 2, b 5 is entry 2 x 256 + 5 x 16 + 3 =
        // 595.
        return table[static_cast<std::size_t>(g * stripWidth + b * colors + r)];
    };
    const auto graded = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::array<float, 3> out{};
        // The three low bits of the corner number choose low or high on red, green and blue. The
        // eight weights add up to 1, so the sum is a weighted mean of the surrounding entries.
        for (int corner = 0; corner < 8; ++corner) {
            const bool hr = (corner & 1) != 0, hg = (corner & 2) != 0, hb = (corner & 4) != 0;
            const float weight = (hr ? axis.weight[r] : 1.0f - axis.weight[r]) *
                                 (hg ? axis.weight[g] : 1.0f - axis.weight[g]) *
                                 (hb ? axis.weight[b] : 1.0f - axis.weight[b]);
            if (weight == 0.0f) continue;
            const Engine::Color32& e = entry(hr ? axis.high[r] : axis.low[r], hg ? axis.high[g] : axis.low[g],
                                             hb ? axis.high[b] : axis.low[b]);
            out[0] += weight * e.r, out[1] += weight * e.g, out[2] += weight * e.b;
        }
        // Moves from the source towards the graded value by the intensity, rounding to nearest:
        // 100 towards 180 at 0.5 gives 140.
        const auto mix = [intensity](std::uint8_t from, float to) {
            return static_cast<std::uint8_t>(std::clamp(from + (to - from) * intensity + 0.5f, 0.0f, 255.0f));
        };
        return std::array<std::uint8_t, 3>{mix(r, out[0]), mix(g, out[1]), mix(b, out[2])};
    };
    // Emptied on every call, because the strip or the intensity may have changed since the last
    // one.
    m_gradeCache.assign(kGradeCacheSize, {});
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = pixels + y * pitch;
        // Points into m_gradeCache, which is not resized during the loop. When a slot is
        // overwritten, `last` is set to that same slot straight after, so it does not go stale.
        const GradeCached* last = nullptr;
        for (int x = 0; x < width; ++x, p += 4) {
            const std::uint32_t key = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
            // Runs of one colour along a row are the common case.
            if (last != nullptr && last->key == key) {
                p[0] = last->r, p[1] = last->g, p[2] = last->b;
                continue;
            }
            // The product wraps at 32 bits and the shift keeps its top 12, which is 0 to 4095,
            // just the cache's size. Two colours that share a slot simply replace each other.
            GradeCached& slot = m_gradeCache[(key * 2654435761u >> 20) % kGradeCacheSize];
            // Black has key 0, the same as an empty slot, so the filled flag is needed to tell
            // them apart.
            if (!slot.filled || slot.key != key) {
                const std::array<std::uint8_t, 3> c = graded(p[0], p[1], p[2]);
                slot = {key, c[0], c[1], c[2], true};
            }
            p[0] = slot.r, p[1] = slot.g, p[2] = slot.b;
            last = &slot;
        }
    }
}

// With a start of 10 and a length of 20, depth 15 gives 0.25; a fog alpha of 0.8 makes that 0.2 of
// the way to the fog colour. The surface keeps its own alpha, so fog does not make glass more
// solid.
Engine::Color SceneRenderer::Fogged(const Engine::Color& color, const Projected& p) const {
    // Two colours up the screen, mixed in with distance; the fog colour's alpha is its strength.
    const float up = std::clamp(1.0f - p.point.y / static_cast<float>(m_viewHeight), 0.0f, 1.0f);
    const Engine::Color fog = Lerp(m_lighting.fogBottom, m_lighting.fogTop, up);
    const float amount = std::clamp((p.depth - m_lighting.fogStart) / m_lighting.fogLength, 0.0f, 1.0f) * fog.a;
    const Engine::Color mixed = Lerp(color, fog, amount);
    return {mixed.r, mixed.g, mixed.b, color.a};
}

void SceneRenderer::AddVignette(const Engine::Mesh& mesh, const std::vector<int>& indices,
                                const Engine::Material& material) {
    // Corners at (+-1, +-1); texture channel 0 tells the outer ring (0) from the inner (1).
    // The outer ring sits on the view's corners in the tint, the inner one is inset by "_Width"
    // of the view's shorter side and clear, so the frame fades inwards.
    const auto& vertices = mesh.Vertices();
    mesh.GetUVs(0, m_uv);
    // Without a ring value for every vertex, outer and inner corners cannot be told apart, so no
    // frame is drawn.
    if (m_uv.size() != vertices.size()) return;
    const auto width = static_cast<float>(m_viewWidth), height = static_cast<float>(m_viewHeight);
    // Limited to half the shorter side, where the inner edges meet in the middle instead of
    // crossing. In an 800 x 600 view a width of 0.1 gives 60 pixels.
    const float inset = std::clamp(material.GetFloat("_Width"), 0.0f, 0.5f) * std::min(width, height);
    Engine::Color tint = material.GetColor("_Tint");
    tint.a *= std::clamp(material.GetFloat("_Transparency"), 0.0f, 1.0f);
    if (tint.a <= 0.0f) return;
    // Keeps the tint's red, green and blue, so only alpha fades across the frame and the colour
    // does not darken towards the inside.
    Engine::Color clear = tint;
    clear.a = 0.0f;
    const auto factor = [&material](const char* name, Engine::BlendMode usual) {
        return material.HasProperty(name) ? static_cast<Engine::BlendMode>(material.GetInt(name)) : usual;
    };
    const RasterBlend factors{factor("_BlendSrc", Engine::BlendMode::SrcAlpha),
                              factor("_BlendDst", Engine::BlendMode::OneMinusSrcAlpha)};
    // The default factors are ordinary alpha blending, which the batcher handles; anything else
    // goes to m_factored.
    const bool usual = factors.src == RasterBlend{}.src && factors.dst == RasterBlend{}.dst;
    // "_MainTex" spans the view, times the frame's colour.
    Engine::Texture2D* texture = material.GetTexture("_MainTex");
    if (texture != nullptr && (texture->Width() <= 0 || texture->Height() <= 0)) texture = nullptr;
    const auto corner = [&](int i) {
        const Engine::Vector3& v = vertices[static_cast<std::size_t>(i)];
        const bool inner = m_uv[static_cast<std::size_t>(i)].x > 0.5f;
        // Moves inner corners towards the centre from either side: with an inset of 60 in a view
        // 800 wide, -1 lands at 60 and 1 at 740.
        const float x = (v.x + 1.0f) * 0.5f * width - (inner ? v.x * inset : 0.0f);
        const float y = (1.0f - v.y) * 0.5f * height + (inner ? v.y * inset : 0.0f);
        // The vertical coordinate is flipped back, so v = 0 falls at the bottom of the view.
        return SDL_Vertex{{x, y}, ToSdl(inner ? clear : tint), {x / width, 1.0f - y / height}};
    };
    // Other blending than the usual is drawn once the camera's view is done, by the rasterizer.
    if (!usual) m_factored.push_back({{}, texture, factors});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        const auto n = static_cast<int>(vertices.size());
        // The corner lookup below indexes the vertices and ring values directly, so triangles
        // pointing outside them are skipped.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        if (!usual) {
            // Joins the entry pushed before the loop; nothing else is added to the list meanwhile,
            // so back() is still this vignette.
            m_factored.back().vertices.insert(m_factored.back().vertices.end(), {corner(a), corner(b), corner(c)});
            continue;
        }
        // In front of everything in the view.
        m_batcher.Push(true, texture, corner(a), corner(b), corner(c), 0.0f);
    }
}

void SceneRenderer::AddSprite(const Engine::SpriteRenderer& renderer) {
    const Engine::Sprite* sprite = renderer.Sprite();
    if (sprite == nullptr || sprite->Texture() == nullptr) return;
    Engine::Texture2D& texture = *sprite->Texture();
    if (texture.Width() <= 0 || texture.Height() <= 0) return;

    const Engine::Bounds local = sprite->Bounds();
    Engine::Vector3 lo = local.Min();
    Engine::Vector3 hi = local.Max();
    // Mirroring about the pivot (the local origin).
    if (renderer.FlipX()) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
    // Swapping before negating keeps lo below hi: -1 to 3 becomes -3 to 1.
    if (renderer.FlipY()) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
    const Engine::Rect rect = sprite->Rect();
    const auto texWidth = static_cast<float>(texture.Width());
    const auto texHeight = static_cast<float>(texture.Height());
    // The sprite's rectangle is in texels: x 16 and width 32 in a texture 64 wide give 0.25 to
    // 0.75.
    float u0 = rect.x / texWidth, u1 = (rect.x + rect.width) / texWidth;
    float v0 = rect.y / texHeight, v1 = (rect.y + rect.height) / texHeight;
    // The flipped box still runs from low to high, so the picture itself is mirrored by exchanging
    // its texture coordinates.
    if (renderer.FlipX()) std::swap(u0, u1);
    if (renderer.FlipY()) std::swap(v0, v1);

    const Engine::Matrix4x4 localToView = m_worldToView * renderer.GetTransform().LocalToWorldMatrix();
    // Runs bottom left, top left, top right, bottom right; uvs must stay in the same order.
    const Engine::Vector3 cornersLocal[4] = {{lo.x, lo.y, 0.0f}, {lo.x, hi.y, 0.0f}, {hi.x, hi.y, 0.0f}, {hi.x, lo.y, 0.0f}};
    const SDL_FPoint uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    const SDL_Color color = ToSdl(renderer.Color());
    SDL_Vertex corners[4];
    float depth = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const Engine::Vector3 view = localToView.MultiplyPoint3x4(cornersLocal[k]);
        const float d = -view.z;
        // One corner outside the clip range drops the whole sprite, before anything is pushed.
        if (d < m_near || d > m_far) return;
        corners[k] = {ToScreen(view), color, uvs[k]};
        depth += d * 0.25f;
    }
    const bool transparent = renderer.Color().a < 1.0f;
    // The two halves share the diagonal from corner 0 to corner 2 and one mean depth, so neither
    // sorts apart from the other.
    m_batcher.Push(transparent, &texture, corners[0], corners[1], corners[2], depth);
    m_batcher.Push(transparent, &texture, corners[0], corners[2], corners[3], depth);
}

void SceneRenderer::AddParticles(const Engine::ParticleSystem& system) {
    const auto& particles = system.GetParticles();
    if (particles.empty()) return;
    const bool local = system.SimulationSpace() == Engine::ParticleSimulationSpace::Local;
    // Local particles move with their system's transform; otherwise their positions are already in
    // world space.
    const Engine::Matrix4x4 toView =
        local ? m_worldToView * system.GetTransform().LocalToWorldMatrix() : m_worldToView;
    constexpr int kSides = 8;
    // The unit octagon is computed on first use and shared by all later calls.
    static const auto kRing = [] {
        std::array<SDL_FPoint, kSides> ring{};
        for (int k = 0; k < kSides; ++k) {
            const float angle = 2.0f * Engine::Mathf::PI * static_cast<float>(k) / kSides;
            ring[k] = {std::cos(angle), std::sin(angle)};
        }
        return ring;
    }();
    for (const Engine::Particle& particle : particles) {
        if (particle.color.a <= 0.0f || particle.size <= 0.0f) continue;
        const Engine::Vector3 view = toView.MultiplyPoint3x4(particle.position);
        const float depth = -view.z;
        // Tested before the division below, so with a near plane in front of the camera the depth
        // there is above 0.
        if (depth < m_near || depth > m_far) continue;
        const SDL_FPoint centre = ToScreen(view);
        const float scale = m_orthographic ? m_pixelsPerUnitAtOne : m_pixelsPerUnitAtOne / depth;
        // A particle's size is its diameter: size 0.5 at 60 pixels per unit gives a radius of 15.
        const float radius = std::max(0.5f * particle.size * scale, kMinParticleRadius);
        if (centre.x + radius < 0.0f || centre.x - radius > static_cast<float>(m_viewWidth) ||
            centre.y + radius < 0.0f || centre.y - radius > static_cast<float>(m_viewHeight))
            continue;
        const SDL_Color color = ToSdl(particle.color);
        const auto at = [&](float dx, float dy) { return SDL_Vertex{{centre.x + dx, centre.y + dy}, color, {0.0f, 0.0f}}; };
        if (radius < kRoundParticleRadius) {
            const SDL_Vertex a = at(-radius, -radius), b = at(radius, -radius), c = at(radius, radius), d = at(-radius, radius);
            m_batcher.Push(true, nullptr, a, b, c, depth);
            m_batcher.Push(true, nullptr, a, c, d, depth);
            continue;
        }
        const SDL_Vertex first = at(kRing[0].x * radius, kRing[0].y * radius);
        // A fan from the first corner: eight sides make six triangles. All carry the particle's
        // one depth, as it faces the screen flat.
        for (int k = 1; k + 1 < kSides; ++k) {
            m_batcher.Push(true, nullptr, first, at(kRing[k].x * radius, kRing[k].y * radius),
                         at(kRing[k + 1].x * radius, kRing[k + 1].y * radius), depth);
        }
    }
}

}  // namespace Render
