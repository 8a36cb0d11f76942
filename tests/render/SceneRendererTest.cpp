/*
 * Draws small scenes offscreen at 90x160 through Render::SceneRenderer and judges them by the
 * pixels read back and by the renderer's own counters. The base fixture holds a hidden window, an
 * SDL software renderer, a target texture and one camera; a test adds objects, calls Draw, and
 * then samples the copy of the pixels that Draw left in m_pixels. The parameterised tests run once
 * for each fill, while the texture upload tests are held to the geometry fill. Shader globals and
 * render settings outlive a single scene, so they are reset after each test.
 */
#include "platform/render/SceneRenderer.h"

#include "TestMeshes.h"

#include "gameplay/effects/VertexAnimationShifter.h"
#include "gameplay/effects/VignetteRenderer.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/graphics/RenderSettings.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Engine::Color;
using Engine::Vector3;
using Render::Testing::MakeCube;
using Render::Testing::MakeQuad;

constexpr int kWidth = 90;
constexpr int kHeight = 160;
// In bytes this is 51, 102, 153, three different values, so a swapped or tinted channel shows.
// IsBackground and several expectations below repeat these numbers and must change with it.
const Color kBackground(0.2f, 0.4f, 0.6f, 1.0f);

class SceneRendererBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL_Init picks the video driver, so the hint has to be set before it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // No GL behind the offscreen window: its libraries leak at exit where no suppression can name them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Leaves m_target as the render target for the whole test. Draw relies on that, since both the
    // drawing and the read-back go to whichever target is current.
    void SetUp() override {
        m_window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(m_sdl, nullptr) << SDL_GetError();
        // The same format as the read-back in Draw, so the bytes compared are the bytes drawn,
        // with no conversion between them.
        m_target = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        ASSERT_NE(m_target, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(m_sdl, m_target);

        m_camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        // The camera looks along +z, so an object at the origin is 3 units away. There one unit
        // spans about 46 pixels, which is where the sample columns and offsets in the tests come
        // from: 0.5 units is 23 pixels.
        m_camera->GetTransform().SetPosition({0, 0, -3});
        m_camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        m_camera->SetBackgroundColor(kBackground);
    }

    void TearDown() override {
        // Light settings are process-wide.
        Engine::Shader::ResetGlobals();
        // A test may have set the skybox to one of m_materials, which are destroyed with the
        // fixture.
        Engine::RenderSettings::Reset();
        // Destroying the SDL renderer first would free its textures, and the scene renderer would
        // then hold dangling pointers to them.
        m_scene.reset();  // its textures go before the renderer
        SDL_DestroyTexture(m_target);
        SDL_DestroyRenderer(m_sdl);
        SDL_DestroyWindow(m_window);
    }

    // The reference stays valid when later materials make the vector grow: only the unique_ptrs
    // move, not the materials they own.
    Engine::Material& NewMaterial(Color color) {
        m_materials.push_back(std::make_unique<Engine::Material>("Test/Lit"));
        m_materials.back()->SetColor(color);
        return *m_materials.back();
    }

    // The mesh and the material are passed on by address and stay the caller's, so both must live
    // until the last Draw of the test. Tests keep their meshes in locals and their materials in
    // m_materials.
    Engine::MeshRenderer& AddMeshObject(Engine::Mesh& mesh, Engine::Material& material, Vector3 position) {
        Engine::GameObject& object = *Engine::GameObject::Create("Mesh");
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::MeshFilter>()->SetSharedMesh(&mesh);
        auto* renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(&material);
        return *renderer;
    }

    // Draws a frame and reads it back.
    void Draw() {
        m_scene->Draw(m_sdl, kWidth, kHeight);
        // Sized before the read, so that Pixel stays in range even if the read fails: the
        // assertion below leaves only this function, and the calling test runs on.
        m_pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, {});
        // SDL_Color is four bytes in the order r, g, b, a, just as RGBA32 lays them out in memory,
        // so the vector can be filled directly with rows of kWidth * 4 bytes.
        ASSERT_EQ(SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, m_pixels.data(), kWidth * 4), 0)
            << SDL_GetError();
    }
    // SDL coordinates: y down.
    SDL_Color Pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * kWidth + x]; }
    // Allows one step of rounding in each channel around 51, 102, 153. Alpha is not looked at.
    bool IsBackground(int x, int y) const {
        const SDL_Color p = Pixel(x, y);
        return std::abs(p.r - 51) <= 1 && std::abs(p.g - 102) <= 1 && std::abs(p.b - 153) <= 1;
    }
    // Rows at column x that are not background.
    int CoveredRows(int x) const {
        int rows = 0;
        for (int y = 0; y < kHeight; ++y) rows += IsBackground(x, y) ? 0 : 1;
        return rows;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Runtime m_runtime;
    Engine::Camera* m_camera = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    SDL_Texture* m_target = nullptr;
    std::unique_ptr<Render::SceneRenderer> m_scene = std::make_unique<Render::SceneRenderer>();
    std::vector<std::unique_ptr<Engine::Material>> m_materials;
    std::vector<SDL_Color> m_pixels;
};

using Fill = Render::SceneRenderer::Fill;

// Every drawing test runs through SDL's geometry call and through our own rasterizer.
class SceneRendererTest : public SceneRendererBase, public ::testing::WithParamInterface<Fill> {
protected:
    void SetUp() override {
        SceneRendererBase::SetUp();
        m_scene->SetFill(GetParam());
    }
};

// What only the geometry call does: SDL textures made, updated and freed.
class GeometryFillTest : public SceneRendererBase {
protected:
    void SetUp() override {
        SceneRendererBase::SetUp();
        m_scene->SetFill(Fill::Geometry);
    }
};

// The frontend lends the view's own pixels: the rasterizer draws into them, over all that was
// there, the picture it otherwise draws through its canvas.
TEST_F(SceneRendererBase, TheRasterizerDrawsIntoALentSurfaceWhatItDrawsThroughItsCanvas) {
    // An opaque turned cube with half-transparent glass before it, so that the comparison takes in
    // shading, depth and blending.
    auto cube = MakeCube(1.0f);
    auto glass = MakeQuad(1.5f);
    AddMeshObject(*cube, NewMaterial(Color::Red), Vector3::Zero).GetTransform().SetEulerAngles({25, 35, 0});
    AddMeshObject(*glass, NewMaterial(Color(0, 0, 1, 0.5f)), Vector3(0.3f, 0, -0.8f));
    m_scene->SetFill(Fill::Raster);
    Draw();

    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(view, nullptr) << SDL_GetError();
    SDL_Renderer* lent = SDL_CreateSoftwareRenderer(view);
    ASSERT_NE(lent, nullptr) << SDL_GetError();
    // Green is in neither the background nor the materials as a full colour, so a pixel that the
    // renderer fails to overwrite shows up as a difference.
    SDL_SetRenderDrawColor(lent, 0, 255, 0, 255);
    SDL_RenderClear(lent);
    {
        // The inner scope destroys this scene renderer before the SDL renderer it drew with.
        Render::SceneRenderer direct;
        direct.Draw(lent, kWidth, kHeight, view);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        // Pitch is in bytes and the pointer steps in four-byte colours, hence the division by 4.
        const auto* row = static_cast<const SDL_Color*>(view->pixels) + static_cast<std::ptrdiff_t>(y) * view->pitch / 4;
        for (int x = 0; x < kWidth; ++x) {
            const SDL_Color a = row[x];
            const SDL_Color b = Pixel(x, y);
            // Adds one for a pixel that differs in at least one channel, alpha included. No
            // tolerance is given: the two ways must agree exactly.
            differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    }
    EXPECT_EQ(differing, 0);
    // The renderer draws into the surface and so has to go before it.
    SDL_DestroyRenderer(lent);
    SDL_FreeSurface(view);
}

TEST_P(SceneRendererTest, CubeCoversTheCentreShadedAndLeavesTheCorners) {
    auto cube = MakeCube(1.0f);
    // Turned so that three faces face the camera.
    AddMeshObject(*cube, NewMaterial(Color::Red), Vector3::Zero).GetTransform().SetEulerAngles({25, 35, 0});
    Draw();
    // A red material has no green or blue for the light to scale, so those two channels stay at
    // exactly 0 while red takes the shading.
    const SDL_Color centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.r, 250) << "lit faces are shaded, not flat full colour";
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(IsBackground(x, y)) << x << "," << y;
    // Three visible faces of two triangles each make 6; without culling the cube would give 12.
    EXPECT_EQ(m_scene->LastFrame().triangles, 6) << "back faces culled, 3 faces seen at most";
}

TEST_P(SceneRendererTest, GeometryBehindTheCameraIsDropped) {
    auto cube = MakeCube(1.0f);
    // The camera stands at z = -3 and looks towards +z, so this cube, from -5.5 to -4.5, lies
    // wholly behind it.
    AddMeshObject(*cube, NewMaterial(Color::Red), {0, 0, -5});
    // Straddling the camera: corners behind it would project mirrored across the screen.
    auto big = MakeCube(4.0f);
    // Reaches from z = -5 to -1 with the camera in its middle. The face ahead is seen from inside
    // and is a back face; the side faces have corners behind the camera.
    AddMeshObject(*big, NewMaterial(Color::Green), {0, 0, -3});
    Draw();
    EXPECT_TRUE(IsBackground(kWidth / 2, kHeight / 2));
    EXPECT_EQ(m_scene->LastFrame().triangles, 0);
}

TEST_P(SceneRendererTest, NearerQuadWinsWhateverTheOrder) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near created first" : "far created first");
        // The fixture's camera belongs to the fixture's own runtime, so the same camera has to be
        // set up again here.
        Engine::Runtime runtime;  // a fresh scene per case
        auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        camera->GetTransform().SetPosition({0, 0, -3});
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kBackground);
        auto quad = MakeQuad(1.0f);
        Engine::Material& green = NewMaterial(Color::Green);
        Engine::Material& blue = NewMaterial(Color::Blue);
        if (nearFirst) AddMeshObject(*quad, green, {0, 0, 0});
        // Blue is 4 units from the camera against 3 for green, and spans x from -0.2 to 0.8, so
        // both lie under the centre pixel. Only depth can decide which one shows there, as the
        // creation order is swapped between the two passes.
        AddMeshObject(*quad, blue, {0.3f, 0, 1});
        if (!nearFirst) AddMeshObject(*quad, green, {0, 0, 0});
        Draw();
        const SDL_Color centre = Pixel(kWidth / 2, kHeight / 2);
        EXPECT_GT(centre.g, 100);
        EXPECT_EQ(centre.b, 0);
    }
}

TEST_P(SceneRendererTest, SeeThroughMaterialDrawsOverOpaqueFromEitherSide) {
    auto quad = MakeQuad(1.0f);
    AddMeshObject(*quad, NewMaterial(Color::Red), {0, 0, 1});
    // The glass is turned away from the camera: see-through faces are not culled.
    Engine::MeshRenderer& glass = AddMeshObject(*quad, NewMaterial(Color(0, 0, 1, 0.5f)), {0, 0, 0});
    glass.GetTransform().SetEulerAngles({0, 180, 0});
    Draw();
    const SDL_Color centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 40) << "the sand shows through";
    EXPECT_GT(centre.b, 40) << "the glass tints it";
}

// A 16x16 white sprite tinted yellow; its left half is turned black after the first frame.
class SpriteFixture {
public:
    SpriteFixture() : m_texture(16, 16) {
        // Point filtering keeps the edge between the black and the white half sharp, so samples
        // close to the middle are not mixed.
        m_texture.SetFilterMode(Engine::FilterMode::Point);
        std::vector<Engine::Color32> white(16 * 16, Engine::Color32(255, 255, 255, 255));
        m_texture.SetPixels32(white);
        m_texture.Apply();
        // 16 texels at 16 to the unit make a sprite one unit wide, about 46 pixels on screen,
        // centred on its object by the pivot of 0.5, 0.5.
        m_sprite = Engine::Sprite::Create(m_texture, Engine::Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16.0f);
        auto* renderer = Engine::GameObject::Create("Sprite")->AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(m_sprite.get());
        renderer->SetColor(Color(1, 1, 0, 1));  // multiplies the texture
    }
    void BlackenLeftHalf() {
        for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 8; ++px) m_texture.SetPixel(px, py, Color::Black);
        // One Apply after all the writes makes them a single change of 8 by 16 texels, which the
        // upload test counts.
        m_texture.Apply();
    }

private:
    Engine::Texture2D m_texture;
    // Declared after the texture it was made from, so it is destroyed before it.
    std::unique_ptr<Engine::Sprite> m_sprite;
};

// Columns 41 and 49 lie on either side of the sprite's middle at 45. A texel is nearly 3 pixels
// wide, so they fall in texels 6 and 9, one in the half that turns black and one in the half that
// stays white.
constexpr int kSpriteLeft = kWidth / 2 - 4, kSpriteRight = kWidth / 2 + 4, kSpriteRow = kHeight / 2;

TEST_P(SceneRendererTest, SpriteShowsItsTextureTimesItsColourAndFollowsChanges) {
    SpriteFixture sprite;
    Draw();
    for (const int x : {kSpriteLeft, kSpriteRight}) {
        EXPECT_EQ(Pixel(x, kSpriteRow).r, 255);
        // White times the yellow tint leaves red at 255 and takes blue to 0. The background's blue
        // is 153, so this also shows that the sprite covers the pixel.
        EXPECT_EQ(Pixel(x, kSpriteRow).b, 0);
    }
    sprite.BlackenLeftHalf();
    Draw();
    EXPECT_LT(Pixel(kSpriteLeft, kSpriteRow).r, 10);
    EXPECT_EQ(Pixel(kSpriteRight, kSpriteRow).r, 255);
}

TEST_F(GeometryFillTest, SpriteTextureUploadsOnlyTheChangedRectangle) {
    SpriteFixture sprite;
    Draw();
    // The counters run on from frame to frame, so the test compares with their values after the
    // initial upload.
    const int uploads = m_scene->Textures().UploadCount();
    const long long pixels = m_scene->Textures().UploadedPixels();
    sprite.BlackenLeftHalf();
    Draw();
    EXPECT_EQ(m_scene->Textures().UploadCount(), uploads + 1);
    // The left half is 8 * 16 = 128 texels; uploading the whole texture again would add 256.
    EXPECT_EQ(m_scene->Textures().UploadedPixels(), pixels + 8 * 16);
    Draw();
    EXPECT_EQ(m_scene->Textures().UploadCount(), uploads + 1) << "nothing changed, nothing uploaded";
}

TEST_F(GeometryFillTest, TextureIsFreedWhenTheEngineTextureGoes) {
    auto texture = std::make_unique<Engine::Texture2D>(4, 4);
    auto sprite = Engine::Sprite::Create(*texture, Engine::Rect(0, 0, 4, 4));
    Engine::GameObject::Create("Sprite")->AddComponent<Engine::SpriteRenderer>()->SetSprite(sprite.get());
    Draw();
    EXPECT_EQ(m_scene->Textures().Size(), 1u);
    // The sprite and its renderer component stay in the scene, so the next Draw meets a sprite
    // whose texture is gone. The SDL copy is expected to be dropped during that Draw.
    texture.reset();
    Draw();
    EXPECT_EQ(m_scene->Textures().Size(), 0u);
}

TEST_P(SceneRendererTest, SkinnedMeshDrawsTallerWithItsWeightAndBakesOnlyOnChange) {
    auto quad = MakeQuad(1.0f);
    // "Tall" lifts the top edge by one unit.
    std::vector<Vector3> deltas(quad->VertexCount());
    for (int i = 0; i < quad->VertexCount(); ++i)
        if (quad->Vertices()[i].y > 0) deltas[i] = {0, 1, 0};
    // The frame's weight is 100, so a blend shape weight of 100 applies the deltas in full and 0
    // leaves the quad as it is.
    ASSERT_TRUE(quad->AddBlendShapeFrame("Tall", 100.0f, deltas));
    auto* skinned = Engine::GameObject::Create("Sand")->AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(quad.get());
    skinned->SetSharedMaterial(&NewMaterial(Color::Red));

    Draw();
    const int before = CoveredRows(kWidth / 2);
    EXPECT_GT(before, 0);
    // The opening frame bakes even at weight zero, as there is no baked mesh to reuse yet.
    EXPECT_EQ(m_scene->LastFrame().bakes, 1);
    Draw();
    EXPECT_EQ(m_scene->LastFrame().bakes, 0) << "unchanged weights reuse the baked mesh";

    skinned->SetBlendShapeWeight(0, 100.0f);
    Draw();
    EXPECT_EQ(m_scene->LastFrame().bakes, 1);
    // At full weight the quad reaches from y = -0.5 to 1.5, twice its height: about 46 rows become
    // 92, well above the 69 asked for, and still fit in the view.
    EXPECT_GT(CoveredRows(kWidth / 2), before * 3 / 2);
}

TEST_P(SceneRendererTest, ParticlesDrawInTheirColour) {
    auto* system = Engine::GameObject::Create("Stream")->AddComponent<Engine::ParticleSystem>();
    system->SetStartColor(Color::Magenta);
    // With no speed and a shape radius of 0 the particle stays at the object's origin, which
    // projects to the centre pixel.
    system->SetStartSpeed(0, 0);
    system->SetStartSize(0.5f, 0.5f);
    system->SetShapeRadius(0.0f);
    // Keeps the system from starting by itself, so Emit accounts for the one particle counted
    // below.
    system->SetPlayOnAwake(false);
    system->Emit(1);
    ASSERT_EQ(system->ParticleCount(), 1);
    Draw();
    const SDL_Color centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    EXPECT_TRUE(IsBackground(0, 0));
}

// The scene's light settings, as its LightSettings component publishes them.
TEST_P(SceneRendererTest, SpecularDirectionMakesGlassShine) {
    auto quad = MakeQuad(1.0f);
    // Dark enough in each channel that the highlight can add 60 without being cut off at 255.
    AddMeshObject(*quad, NewMaterial(Color(0.2f, 0.3f, 0.5f, 0.4f)), {0, 0, 0});
    Draw();
    const SDL_Color plain = Pixel(kWidth / 2, kHeight / 2);
    // Light from straight behind the camera: the glass facing it reflects it back.
    Engine::Shader::SetGlobalInt("_UseCustomSpecDir", 1);
    Engine::Shader::SetGlobalVector("_SpecDir", {0, 0, -1, 0});
    Draw();
    const SDL_Color shining = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(shining.r, plain.r + 60);
    EXPECT_GT(shining.b, plain.b + 60);
}

TEST_P(SceneRendererTest, ScreenSpaceFogTintsFarMeshesOnly) {
    auto quad = MakeQuad(1.0f);
    auto big = MakeQuad(6.0f);
    AddMeshObject(*quad, NewMaterial(Color::Green), {-0.4f, 0, 0});  // 3 from the camera, left
    AddMeshObject(*big, NewMaterial(Color::Green), {4.0f, 0, 27});   // 30 away, right
    Engine::Shader::EnableKeyword("SCREENSPACE_FOG");
    Engine::Shader::SetGlobalColor("_FogTopColor", Color::Red);
    Engine::Shader::SetGlobalColor("_FogBottomColor", Color::Red);
    // Fog begins 10 units out and is complete 5 later, at 15: the quad at 3 gets none and the one
    // at 30 gets all of it. Top and bottom colours are equal, so the height on screen does not
    // matter.
    Engine::Shader::SetGlobalFloat("_FogStart", 10.0f);
    Engine::Shader::SetGlobalFloat("_FogLength", 5.0f);
    Draw();
    const SDL_Color nearQuad = Pixel(kWidth / 2 - 10, kHeight / 2);
    EXPECT_GT(nearQuad.g, 100);
    EXPECT_EQ(nearQuad.r, 0);
    // At 30 units one unit is only about 4.6 pixels, so the big quad, from x = 1 to 7, covers
    // roughly 5 to 32 pixels right of the centre. Column +18 lies in its middle, clear of the near
    // quad, which ends about 5 pixels right of the centre.
    const SDL_Color farQuad = Pixel(kWidth / 2 + 18, kHeight / 2);
    EXPECT_GT(farQuad.r, 200) << "past the fog's length the fog colour is all there is";
    EXPECT_LT(farQuad.g, 10);
}

TEST_P(SceneRendererTest, VignetteDarkensTheEdgesUntilItsTransparencyIsZero) {
    // Made as it wakes, with the shader its content would name.
    auto* vignette = m_camera->GetGameObject().AddComponent<Vignette::VignetteRenderer>();
    ASSERT_NE(vignette->material, nullptr);
    vignette->material->SetShaderName("Sand/Vignette");
    vignette->tint = Color::Black;
    vignette->SetWidth(0.25f);
    vignette->SetTransparency(0.8f);
    vignette->UpdateTint();
    Draw();
    const SDL_Color corner = Pixel(1, 1), edge = Pixel(kWidth / 2, 1);
    // The background's blue is 153, so the black tint has to take away more than 80, at the corner
    // and at the middle of the top edge alike.
    EXPECT_LT(corner.b, 153 - 80);
    EXPECT_LT(edge.b, 153 - 80);
    EXPECT_TRUE(IsBackground(kWidth / 2, kHeight / 2)) << "the middle is left clear";
    vignette->SetTransparency(0.0f);
    Draw();
    EXPECT_TRUE(IsBackground(1, 1));
}

TEST_P(SceneRendererTest, TheLutGradesTheViewOnlyWhenOnAndOfItsSize) {
    // Two entries an axis, red and blue swapped: every colour reads back with the two exchanged.
    Engine::Texture2D swap(4, 2);
    for (int g = 0; g < 2; ++g) {
        for (int b = 0; b < 2; ++b) {
            // The strip holds a 2x2 tile for each blue step, side by side, with red along x and
            // green along y. Pure blue is read at x = 1 * 2 + 0 = 2, y = 0, where red is stored.
            for (int r = 0; r < 2; ++r) swap.SetPixel(b * 2 + r, g, Color(b, g, r, 1));
        }
    }
    Engine::Shader::SetGlobalTexture("_ColorGrade_LUT", &swap);
    Engine::Shader::SetGlobalInt("_LutColors", 2);
    Engine::Shader::SetGlobalFloat("_LutIntensity", 1.0f);
    // Each call draws a new frame, so globals set between two calls take effect. The scene has no
    // meshes: the graded colour is the cleared background.
    const auto centre = [this] {
        Draw();
        const SDL_Color p = Pixel(kWidth / 2, kHeight / 2);
        return std::array<int, 3>{p.r, p.g, p.b};
    };
    EXPECT_EQ(centre(), (std::array<int, 3>{51, 102, 153})) << "without the keyword the strip is not read";

    Engine::Shader::EnableKeyword("LUT");
    EXPECT_EQ(centre(), (std::array<int, 3>{153, 102, 51}));
    Engine::Shader::SetGlobalFloat("_LutIntensity", 0.5f);
    // Half way between the plain 51, 102, 153 and the swapped 153, 102, 51 is 102 in each channel.
    EXPECT_EQ(centre(), (std::array<int, 3>{102, 102, 102}));

    Engine::LogCapture log;
    // Three entries an axis would need a strip of 9 by 3, and this one is 4 by 2, so the picture
    // is left ungraded. The capture above is already in place when the warning comes.
    Engine::Shader::SetGlobalInt("_LutColors", 3);
    EXPECT_EQ(centre(), (std::array<int, 3>{51, 102, 153}));
    EXPECT_EQ(centre(), (std::array<int, 3>{51, 102, 153}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << "a strip of the wrong size is logged once";
}

TEST_P(SceneRendererTest, SwayingCopiesMoveWithTimeAndTheirOwnPhase) {
    auto reed = MakeQuad(0.4f);
    // Every vertex at full weight, so the whole quad moves.
    reed->SetUVs(3, std::vector<Engine::Vector4>(reed->VertexCount(), Engine::Vector4(1, 0, 0, 0)));
    Engine::Material& sway = NewMaterial(Color::Red);
    sway.SetVector("_SwayDirection", {1, 0, 0, 0});
    sway.SetFloat("_SwayAmplitude", 0.5f);
    // A quarter turn per second: the sine is 0 at time 0 and 1 at time 1, which moves the quad by
    // the whole amplitude of 0.5 units. The quad is about 18 pixels wide, so once moved by 23 it
    // no longer covers its rest position.
    sway.SetFloat("_SwaySpeed", 0.5f * Engine::Mathf::PI);
    Engine::MeshRenderer& renderer = AddMeshObject(*reed, sway, Vector3::Zero);
    // The sine's peak, left or right of the rest position, is 23 pixels from it.
    const auto covered = [this](int dx) { return !IsBackground(kWidth / 2 + dx, kHeight / 2); };

    // The clock is set by hand and no frame is run, so the phase at each Draw is exact.
    m_runtime.GetTime().time = 0.0;
    Draw();
    EXPECT_TRUE(covered(0));
    EXPECT_FALSE(covered(23));
    m_runtime.GetTime().time = 1.0;
    Draw();
    EXPECT_FALSE(covered(0));
    EXPECT_TRUE(covered(23));

    // Its own phase of 3, near half a turn on: at the other peak.
    renderer.GetGameObject().AddComponent<VertexAnimation::VertexAnimationShifter>()->SetOffset(3);
    Draw();
    EXPECT_TRUE(covered(-23));
    EXPECT_FALSE(covered(23));
}

TEST_P(SceneRendererTest, VignetteShowsItsTextureAndBlendsByItsFactors) {
    auto* vignette = m_camera->GetGameObject().AddComponent<Vignette::VignetteRenderer>();
    ASSERT_NE(vignette->material, nullptr);
    vignette->material->SetShaderName("Sand/Vignette");
    vignette->SetWidth(0.25f);
    vignette->SetTransparency(1.0f);
    // Black on the left half of the view, white on the right.
    Engine::Texture2D halves(2, 1);
    halves.SetPixel(0, 0, Color::Black);
    halves.SetPixel(1, 0, Color::White);
    vignette->material->SetTexture("_MainTex", &halves);
    vignette->tint = Color::White;
    vignette->UpdateTint();
    Draw();
    // The texture is stretched over the whole view, so its two texels meet in the middle. Both
    // samples lie within two pixels of a side edge, where the vignette is strong.
    EXPECT_LT(Pixel(1, kHeight / 2).b, 20);
    EXPECT_GT(Pixel(kWidth - 2, kHeight / 2).r, 220);

    // Multiplied into the picture: yellow takes the blue out and leaves red and green.
    vignette->material->SetTexture("_MainTex", nullptr);
    vignette->tint = Color(1, 1, 0, 1);
    // The source is multiplied by what is already drawn, and that is then multiplied by zero and
    // added: 51 * 1, 102 * 1, 153 * 0 gives 51, 102, 0.
    vignette->blendSrc = Engine::BlendMode::DstColor;
    vignette->blendDst = Engine::BlendMode::Zero;
    vignette->UpdateTint();
    vignette->UpdateBlendMode();
    Draw();
    const SDL_Color edge = Pixel(kWidth / 2, 2);
    EXPECT_EQ((std::array<int, 3>{edge.r, edge.g, edge.b}), (std::array<int, 3>{51, 102, 0}));
    EXPECT_TRUE(IsBackground(kWidth / 2, kHeight / 2)) << "the middle is left as it is";
}

TEST_P(SceneRendererTest, SkyboxCameraClearsToTheSceneSkybox) {
    Engine::Material& sky = NewMaterial(Color::Yellow);
    m_camera->SetClearFlags(Engine::CameraClearFlags::Skybox);
    Draw();
    EXPECT_TRUE(IsBackground(0, 0)) << "without a skybox the background colour shows";
    Engine::RenderSettings::SetSkybox(&sky);
    Draw();
    // The background has red 51 and blue 153, so red at 255 with almost no blue can only come from
    // the yellow skybox.
    EXPECT_EQ(Pixel(0, 0).r, 255);
    EXPECT_LT(Pixel(0, 0).b, 10);
}

// Every enabled camera draws, lowest depth first, the layers of its mask: a depth-only camera
// over the picture below, a clearing one over nothing, one that clears nothing over all.
TEST_P(SceneRendererTest, CamerasDrawInDepthOrderWithTheirClearFlagsAndMasks) {
    constexpr int kOverlay = 9;
    auto square = MakeQuad(1.0f);
    // Red in front on the right; green behind it on the left, overlapping it in the middle.
    AddMeshObject(*square, NewMaterial(Color::Red), Vector3(0.5f, 0, 0));
    AddMeshObject(*square, NewMaterial(Color::Green), Vector3(0, 0, 0.5f)).GetGameObject().SetLayer(kOverlay);
    const auto red = [&](int x, int y) { return Pixel(x, y).r > 100 && Pixel(x, y).g < 50; };
    const auto green = [&](int x, int y) { return Pixel(x, y).g > 100 && Pixel(x, y).r < 50; };

    // Enabled first but deeper: the overlay camera.
    m_camera->SetDepth(1);
    m_camera->SetClearFlags(Engine::CameraClearFlags::Depth);
    m_camera->SetCullingMask(1 << kOverlay);
    auto* main = Engine::GameObject::Create("Main")->AddComponent<Engine::Camera>();
    main->GetTransform().SetPosition({0, 0, -3});
    main->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    main->SetBackgroundColor(kBackground);
    // The two masks share no layer, so each square is drawn by exactly one camera: green by the
    // overlay, red by the main one.
    main->SetCullingMask(~(1 << kOverlay));
    EXPECT_TRUE(Render::SceneRenderer::CoversView());
    Draw();
    // Along row 80 green covers about columns 25 to 65 and red 45 to the right edge. So 5 is bare,
    // 30 is green alone, 55 is where they overlap and 80 is red alone.
    EXPECT_TRUE(IsBackground(5, 80));
    EXPECT_TRUE(green(30, 80));
    EXPECT_TRUE(green(55, 80)) << "the overlay draws after the main camera, over its nearer square";
    EXPECT_TRUE(red(80, 80));

    auto* last = Engine::GameObject::Create("Last")->AddComponent<Engine::Camera>();
    last->SetDepth(2);
    last->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    last->SetBackgroundColor(Color::Blue);
    // An empty mask draws no objects, so what this camera adds to the picture is its clear and
    // nothing else.
    last->SetCullingMask(0);
    Draw();
    for (const int x : {5, 30, 55, 80}) EXPECT_EQ(Pixel(x, 80).b, 255) << x;

    // Still the last to draw and still with an empty mask, so the picture of the two cameras below
    // must come through unchanged.
    last->SetClearFlags(Engine::CameraClearFlags::Nothing);
    Draw();
    EXPECT_TRUE(IsBackground(5, 80));
    EXPECT_TRUE(green(55, 80));
    EXPECT_TRUE(red(80, 80));
}

// Registers each TEST_P above twice, once for each fill. The names returned become the last part
// of the test's name and must be unique and made of characters that googletest accepts there.
INSTANTIATE_TEST_SUITE_P(BothFills, SceneRendererTest, ::testing::Values(Fill::Geometry, Fill::Raster),
                         [](const ::testing::TestParamInfo<Fill>& fill) {
                             return fill.param == Fill::Geometry ? "Geometry" : "Raster";
                         });

}  // namespace
