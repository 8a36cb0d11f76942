// The UI drawn offscreen with the software renderer, judged by properties of the read-back
// pixels. Screen 320 x 240, origin bottom-left; the canvas covers it, so an element at
// anchoredPosition p with size s spans (160 + p - s/2) .. (160 + p + s/2) in x, likewise y.

#include "platform/render/UiRenderer.h"

#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTestSupport.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/SceneRenderer.h"
#include "ui/UIPanel.h"

#include "TestMeshes.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Render {
namespace {

using Engine::Color32;
using namespace Engine::UI::Testing;

constexpr int kW = 320;
constexpr int kH = 240;

// An engine-space pixel rectangle, min inclusive, max exclusive.
struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

std::string Element(const std::string& name, float x, float y, float w, float h, const std::string& components,
                    const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "transform": {"type": "RectTransform", "fields": {"m_anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "m_sizeDelta": [)" + std::to_string(w) + ", " +
           std::to_string(h) + R"(]}}, "components": [)" + components + R"(], "children": [)" + children + "]}";
}

std::string CanvasJson(const std::string& children, int sortingOrder = 0, const std::string& name = "Canvas") {
    return R"({"name": ")" + name + R"(", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas",
               "fields": {"m_sortingOrder": )" + std::to_string(sortingOrder) + R"(}}], "children": [)" + children + "]}";
}

std::string Panel(const std::string& name, float x, float y, float w, float h, const std::string& colour) {
    return Element(name, x, y, w, h, R"({"type": "Image", "fields": {"m_color": )" + colour + "}}");
}

class UiRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL context behind the software renderer
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        s_window = SDL_CreateWindow("ui", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(s_window, nullptr) << SDL_GetError();
        s_renderer = SDL_CreateRenderer(s_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(s_renderer, nullptr) << SDL_GetError();
        s_target = SDL_CreateTexture(s_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
        ASSERT_NE(s_target, nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        SDL_DestroyTexture(s_target);
        SDL_DestroyRenderer(s_renderer);
        SDL_DestroyWindow(s_window);
        TTF_Quit();
        SDL_Quit();
    }

    UiRendererTest() : m_runtime(PortraitScreen(kW, kH)) {}

    // Clears to black, draws the UI (or what the cameras of `scene` see), reads the target back.
    void Render(SceneRenderer* scene = nullptr) {
        SDL_SetRenderTarget(s_renderer, s_target);
        SDL_SetRenderDrawColor(s_renderer, 0, 0, 0, 255);
        SDL_RenderClear(s_renderer);
        if (scene != nullptr) {
            scene->Draw(s_renderer, kW, kH);
        } else {
            m_ui.Draw(s_renderer, kW, kH);
        }
        m_pixels.assign(static_cast<std::size_t>(kW) * kH, Color32{});
        ASSERT_EQ(SDL_RenderReadPixels(s_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_pixels.data(), kW * 4), 0)
            << SDL_GetError();
        SDL_SetRenderTarget(s_renderer, nullptr);
    }

    // Engine coordinates: y = 0 is the bottom row.
    Color32 At(int x, int y) const { return m_pixels[static_cast<std::size_t>(kH - 1 - y) * kW + x]; }
    static bool Lit(Color32 c) { return c.r > 0 || c.g > 0 || c.b > 0; }

    int CountLit(const Box& box, bool inside) const {
        int n = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) n += box.Contains(x, y) == inside && Lit(At(x, y));
        }
        return n;
    }
    // Columns holding any lit pixel: the drawn width.
    int LitWidth() const {
        int lo = kW;
        int hi = -1;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (!Lit(At(x, y))) continue;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        return hi < lo ? 0 : hi - lo + 1;
    }

    inline static SDL_Window* s_window = nullptr;
    inline static SDL_Renderer* s_renderer = nullptr;
    inline static SDL_Texture* s_target = nullptr;

    Engine::Runtime m_runtime;
    UiRenderer m_ui;  // destroyed before the suite's renderer
    std::vector<Color32> m_pixels;
};

std::string Caption(const std::string& text, float w = 200, float h = 60) {
    return Element("Caption", 0, 40, w, h,
                   R"({"type": "Text", "fields": {"m_text": ")" + text +
                       R"(", "m_fontSize": 32, "m_alignment": "MiddleCenter", "m_fontStyle": "Bold"}})");
}

TEST_F(UiRendererTest, TextDrawsInsideItsRectOnly) {
    ASSERT_TRUE(LoadUi(CanvasJson(Caption("Level 1"))));
    Render();
    const Box rect{60, 130, 260, 190};  // centre (160, 160), 200 x 60
    EXPECT_GT(CountLit(rect, true), 200);
    EXPECT_EQ(CountLit(rect, false), 0);
}

TEST_F(UiRendererTest, TextFollowsWorldScaleAndCachesItsTexture) {
    ASSERT_TRUE(LoadUi(CanvasJson(Caption("Level 1", 300, 200))));
    Render();
    const int plain = LitWidth();
    ASSERT_GT(plain, 0);
    EXPECT_EQ(m_ui.TextRenders(), 1);
    Render();
    EXPECT_EQ(m_ui.TextRenders(), 1) << "an unchanged text is drawn from the cache";

    auto* caption = FindComponent<Engine::UI::Text>("Canvas/Caption");
    caption->SetColor({1, 1, 1, 0.5f});
    Render();
    EXPECT_EQ(m_ui.TextRenders(), 1) << "a fade only changes the alpha it is drawn with";

    caption->GetTransform().SetLocalScale({2, 2, 1});
    Render();
    EXPECT_EQ(m_ui.TextRenders(), 2);
    EXPECT_NEAR(LitWidth(), 2 * plain, plain / 5);

    caption->GetTransform().SetLocalScale({0, 0, 1});
    Render();
    EXPECT_EQ(LitWidth(), 0);
}

TEST_F(UiRendererTest, TheTextCacheDropsLargeTexturesPastItsPixelBudget) {
    ASSERT_TRUE(LoadUi(CanvasJson(Caption("Level 1"))));
    auto* caption = FindComponent<Engine::UI::Text>("Canvas/Caption");
    // A title scaled in: each of these sizes alone is larger than the budget.
    for (const float scale : {8.0f, 9.0f, 8.0f}) {
        caption->GetTransform().SetLocalScale({scale, scale, 1});
        Render();
    }
    EXPECT_EQ(m_ui.TextRenders(), 3) << "the first size was dropped to make room for the second";
    Render();
    EXPECT_EQ(m_ui.TextRenders(), 3) << "the newest text stays, however large";
}

TEST_F(UiRendererTest, PanelFillsItsRectWithItsColour) {
    // Low in the screen, so a missing y flip puts it in the wrong place.
    ASSERT_TRUE(LoadUi(CanvasJson(Panel("Panel", -60, -70, 100, 60, "[1, 0, 0, 1]"))));
    Render();
    const Box rect{50, 20, 150, 80};
    for (int y = rect.y0 + 1; y < rect.y1 - 1; ++y) {
        for (int x = rect.x0 + 1; x < rect.x1 - 1; ++x) ASSERT_EQ(At(x, y), (Color32{255, 0, 0, 255})) << x << "," << y;
    }
    const Box withEdge{rect.x0 - 1, rect.y0 - 1, rect.x1 + 1, rect.y1 + 1};
    EXPECT_EQ(CountLit(withEdge, false), 0);
}

TEST_F(UiRendererTest, CanvasGroupAlphaScalesWhatIsDrawn) {
    struct Case {
        float alpha;
        int red;
    };
    ASSERT_TRUE(LoadUi(CanvasJson(Element("Group", 0, 0, 200, 200, R"({"type": "CanvasGroup"})",
                                          Panel("Panel", 0, 0, 100, 100, "[1, 0, 0, 1]") + "," + Caption("Level 1")))));
    auto* group = FindComponent<Engine::UI::CanvasGroup>("Canvas/Group");
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 128}, Case{1.0f, 255}}) {
        group->SetAlpha(c.alpha);
        Render();
        EXPECT_NEAR(At(160, 120).r, c.red, 2) << "alpha " << c.alpha;
        if (c.alpha == 0.0f) {
            EXPECT_EQ(CountLit({0, 0, kW, kH}, true), 0);
        }
    }
}

TEST_F(UiRendererTest, LaterSiblingsAndHigherSortingOrdersDrawOnTop) {
    // The second canvas comes first in the scene but sorts above the first.
    ASSERT_TRUE(LoadUi(CanvasJson(Panel("Low", 0, 0, 40, 40, "[0, 0, 1, 1]"), 5, "Top") + "," +
                       CanvasJson(Panel("Back", -20, 0, 100, 100, "[1, 0, 0, 1]") + "," +
                                  Panel("Front", 20, 0, 100, 100, "[0, 1, 0, 1]"))));
    Render();
    EXPECT_EQ(At(100, 120), (Color32{255, 0, 0, 255}));  // Back only
    EXPECT_EQ(At(185, 120), (Color32{0, 255, 0, 255}));  // Front over Back
    EXPECT_EQ(At(160, 120), (Color32{0, 0, 255, 255}));  // the higher sorting order over both
}

// A lit red cube in a 100 x 100 holder between a blue card and a small green badge: the UI
// draws it over the card and under the badge, inside its holder; a camera that sees its place
// does not draw it, until its canvas is a world-space one.
TEST_F(UiRendererTest, AModelUnderTheCanvasIsDrawnInItsBoxInCanvasOrderAndNotByTheCamera) {
    ASSERT_TRUE(LoadUi(CanvasJson(Panel("Card", 0, 0, 200, 200, "[0, 0, 1, 1]") + "," +
                                  Element("Holder", 0, 0, 100, 100, "") + "," +
                                  Panel("Badge", 0, 0, 30, 30, "[0, 1, 0, 1]"))));
    auto cube = Testing::MakeCube(1.0f);
    Engine::Material red("Test/Lit");
    red.SetColor(Engine::Color::Red);
    Engine::GameObject& model = *Engine::GameObject::Create("Model");
    model.GetTransform().SetParent(&Find("Canvas/Holder")->GetTransform(), false);
    model.GetTransform().SetLocalScale({50, 50, 50});
    model.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(20, 30, 0));
    model.AddComponent<Engine::MeshFilter>()->SetSharedMesh(cube.get());
    model.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(&red);
    Engine::Camera& camera = *Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera.GetTransform().SetPosition({160, 120, -500});
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(120);
    camera.SetClearFlags(Engine::CameraClearFlags::Nothing);
    m_runtime.Frame();

    const auto isRed = [](Color32 c) { return c.r > 100 && c.g < 60 && c.b < 60; };
    const auto redCount = [&](const Box& box, bool inside) {
        int n = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) n += box.Contains(x, y) == inside && isRed(At(x, y));
        }
        return n;
    };
    const Box holder{110, 70, 210, 170};
    Render();
    EXPECT_GT(redCount(holder, true), 1000);
    EXPECT_EQ(redCount(holder, false), 0);
    EXPECT_TRUE(isRed(At(180, 120))) << "over the card before it";
    EXPECT_LT(At(180, 120).r, 255) << "lit, as the scene is";
    EXPECT_EQ(At(160, 120), (Color32{0, 255, 0, 255})) << "under the badge after it";

    SceneRenderer scene(0);
    Render(&scene);
    EXPECT_EQ(redCount({0, 0, kW, kH}, true), 0);

    FindComponent<Engine::UI::Canvas>("Canvas")->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    Render(&scene);
    EXPECT_GT(redCount(holder, true), 1000);
    Render();
    EXPECT_EQ(redCount({0, 0, kW, kH}, true), 0);
}

TEST_F(UiRendererTest, RotatedPanelCoversItsTurnedCorners) {
    ASSERT_TRUE(LoadUi(CanvasJson(Panel("Bar", 0, 0, 160, 20, "[1, 1, 1, 1]"))));
    FindComponent<Engine::UI::Image>("Canvas/Bar")->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, 90));
    Render();
    EXPECT_TRUE(Lit(At(160, 190)));
    EXPECT_FALSE(Lit(At(230, 120)));
}

TEST_F(UiRendererTest, SpriteShowsItsRegionAndFilledImagesTheirAmount) {
    Engine::Texture2D texture(2, 1);
    texture.SetPixel(0, 0, Engine::Color::Red);
    texture.SetPixel(1, 0, Engine::Color::Blue);
    texture.Apply();
    const auto rightHalf = Engine::Sprite::Create(texture, Engine::Rect(1, 0, 1, 1));
    ASSERT_TRUE(LoadUi(CanvasJson(Panel("Picture", 0, 0, 100, 100, "[1, 1, 1, 1]"))));
    auto* image = FindComponent<Engine::UI::Image>("Canvas/Picture");
    image->SetSprite(rightHalf.get());
    Render();
    EXPECT_EQ(At(160, 120), (Color32{0, 0, 255, 255}));

    image->SetType(Engine::UI::ImageType::Filled);
    image->SetFillMethod(Engine::UI::FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    Render();
    EXPECT_TRUE(Lit(At(125, 120)));
    EXPECT_FALSE(Lit(At(195, 120)));

    // A change of the texture reaches the screen.
    texture.SetPixel(1, 0, Engine::Color::Green);
    texture.Apply();
    Render();
    EXPECT_EQ(At(125, 120), (Color32{0, 255, 0, 255}));
}

// A sliced image keeps its sprite's border at size and stretches the middle: corners red,
// edges green, the middle blue, however large the rectangle.
TEST_F(UiRendererTest, ASlicedImageKeepsItsBorderAndStretchesTheMiddle) {
    // Ten-pixel borders around a ten-pixel middle, at 100 pixels per unit: 10 canvas units.
    Engine::Texture2D texture(30, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int edges = (x / 10 != 1) + (y / 10 != 1);
            texture.SetPixel(x, y, edges == 2 ? Engine::Color::Red : edges == 1 ? Engine::Color::Green : Engine::Color::Blue);
        }
    }
    texture.Apply();
    const auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 30, 30));
    sprite->SetBorder({10, 10, 10, 10});
    ASSERT_TRUE(LoadUi(CanvasJson(Panel("Button", 0, 0, 160, 100, "[1, 1, 1, 1]"))));
    auto* image = FindComponent<Engine::UI::Image>("Canvas/Button");
    image->SetSprite(sprite.get());
    image->SetType(Engine::UI::ImageType::Sliced);
    Render();
    auto dominant = [](Color32 c) { return c.r > c.g + c.b ? 'r' : c.g > c.r + c.b ? 'g' : c.b > c.r + c.g ? 'b' : '?'; };
    // The rectangle spans x 80..240 and y 70..170.
    EXPECT_EQ(dominant(At(82, 72)), 'r');
    EXPECT_EQ(dominant(At(237, 167)), 'r');
    EXPECT_EQ(dominant(At(160, 73)), 'g');  // bottom edge, stretched along x only
    EXPECT_EQ(dominant(At(83, 120)), 'g');  // left edge
    EXPECT_EQ(dominant(At(160, 120)), 'b');
    EXPECT_EQ(dominant(At(100, 100)), 'b') << "the corner is 10 units, not a third of the rectangle";
    EXPECT_FALSE(Lit(At(78, 120)));
}

class SlidePanel : public UIPanel {};
const bool slidePanelRegistered = Reflect::Register<SlidePanel>("UiRendererTestPanel").Base<UIPanel>();

// The panel template of tests/render/panels on the shipped panel controller, under a canvas
// that fits a 1080 x 1920 reference to the width (canvas 1080 x 810, 0.296 px a unit): the
// card (red, 540 x 400 in the middle, pixels 80..240 at rest) slides in from the left, the
// dot (green, top right) shows at once.
TEST_F(UiRendererTest, APanelSlidesInFromItsAlignSideAndAnInstantElementIsThereAtOnce) {
    std::vector<std::string> problems;
    const Assets::Catalog catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
    ASSERT_TRUE(problems.empty());
    Assets::CatalogResolver resolver(SANDART_ASSETS_DIR, catalog);
    const Engine::Loaded<Engine::Prefab> slide =
        Engine::ContentLoader(&resolver).LoadPrefab(std::string(SANDART_TEST_SOURCE_DIR) + "/render/panels/SlidePanel.json");
    ASSERT_TRUE(slide.ok) << slide.Joined();
    ASSERT_TRUE(LoadUi(R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"m_uiScaleMode": "ScaleWithScreenSize", "m_referenceResolution": [1080, 1920]}}]})"));
    Engine::GameObject* copy = Engine::Instantiate(slide.value->Root(), &Find("Canvas")->GetTransform());
    auto* panel = copy->GetComponent<SlidePanel>();
    ASSERT_NE(panel, nullptr);

    auto red = [](Color32 c) { return c.r > 150 && c.g < 100; };
    auto green = [](Color32 c) { return c.g > 150 && c.r < 100; };
    // The columns holding a pixel of the colour: [lo, hi], or lo > hi for none.
    auto columns = [this](auto colour) {
        std::pair<int, int> range{kW, -1};
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (!colour(At(x, y))) continue;
                range.first = std::min(range.first, x);
                range.second = std::max(range.second, x);
            }
        }
        return range;
    };

    m_runtime.Frame();
    Render();
    EXPECT_EQ(columns(red).second, -1) << "hidden: scaled to nothing";
    EXPECT_EQ(columns(green).second, -1);

    panel->ShowPanel(false);
    m_runtime.RunFrames(11);  // about half of the 0.35 s slide
    Render();
    const auto midway = columns(red);
    EXPECT_EQ(midway.first, 0) << "the card comes in over the left edge";
    EXPECT_GT(midway.second, 20);
    EXPECT_LT(midway.second, 200);
    EXPECT_GT(columns(green).first, 250) << "the instant dot rests in the top right";
    EXPECT_EQ(panel->State(), UIPanel::PanelState::Showing);

    m_runtime.RunFrames(12);
    Render();
    EXPECT_EQ(panel->State(), UIPanel::PanelState::Show);
    EXPECT_NEAR(columns(red).first, 80, 1);
    EXPECT_NEAR(columns(red).second, 239, 1);
}

}  // namespace
}  // namespace Render
