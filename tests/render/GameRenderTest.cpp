// The shipped game drawn offscreen in the software renderer, played by the autoplayer with
// seed 1; only the frames checked are drawn. Checked through properties of the pixels.
#include "gameplay/Autoplay.h"
#include "gameplay/BlandShape.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/Player.h"
#include "shell/CompositionRoot.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/math/Color.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kViewW = 1080;
constexpr int kViewH = 1920;

// A frame as read back: top row first, RGBA.
struct Frame {
    std::vector<Engine::Color32> pixels;
    // At engine screen coordinates (origin bottom-left).
    Engine::Color32 At(int x, int y) const {
        return pixels[static_cast<std::size_t>((kViewH - 1 - y) * kViewW + x)];
    }
};

int Distance(Engine::Color32 a, Engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

const Player::ChapterInfo* DrawChapter() {
    const Player* player = Player::instance.Get();
    if (player == nullptr || player->m_idx < 0 || player->m_idx >= static_cast<int>(player->m_listChapters.size())) {
        return nullptr;
    }
    const Player::ChapterInfo& chapter = player->m_listChapters[static_cast<std::size_t>(player->m_idx)];
    return chapter.m_state == Player::ChapterState::CS_DRAW ? &chapter : nullptr;
}

class GameRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(m_data);
        Engine::RuntimeOptions options;
        options.seed = 1;
        options.assetsDir = SANDART_ASSETS_DIR;
        options.dataDir = m_data;
        m_runtime = std::make_unique<Engine::Runtime>(options);
        const std::filesystem::path assets(SANDART_ASSETS_DIR);
        m_runtime->SetSceneSource(Engine::ContentLoader::SceneSourceFor(assets));
        if (std::filesystem::exists(assets / "catalog.json")) {
            std::vector<std::string> problems;
            m_loader = std::make_unique<Assets::AddressableLoader>(assets, Assets::Catalog::Read(assets, problems));
            ASSERT_TRUE(problems.empty()) << problems.front();
        }
        m_boot = std::make_unique<Zarvo::Shell::CompositionRoot>(*m_runtime, m_loader.get());
        m_boot->Install();
        m_runtime->SetInputBackend(std::make_shared<Autoplay>());
        ASSERT_TRUE(m_boot->StartModulesNow());

        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        m_window = SDL_CreateWindow("test", 0, 0, kViewW, kViewH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
        m_view = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kViewW, kViewH);
        ASSERT_NE(m_view, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderers' textures go before the SDL renderer that made them.
        m_scene.reset();
        m_ui.reset();
        if (m_view != nullptr) SDL_DestroyTexture(m_view);
        if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
        TTF_Quit();
        SDL_Quit();
        if (m_runtime) m_runtime->SetInputBackend(nullptr);
        m_boot.reset();
        m_loader.reset();
        m_runtime.reset();
        std::filesystem::remove_all(m_data);
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            m_runtime->Frame();
        }
        return done();
    }

    Frame Draw() {
        SDL_SetRenderTarget(m_renderer, m_view);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        m_scene->Draw(m_renderer, kViewW, kViewH);
        m_ui->Draw(m_renderer, kViewW, kViewH);
        Frame frame;
        frame.pixels.resize(static_cast<std::size_t>(kViewW) * kViewH);
        EXPECT_EQ(SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), kViewW * 4), 0)
            << SDL_GetError();
        SDL_SetRenderTarget(m_renderer, nullptr);
        return frame;
    }

    // ctest runs the tests side by side, each in its own process: a folder for each.
    const std::filesystem::path m_data = std::filesystem::path(SANDART_TEST_BINARY_DIR) /
        (std::string("game-render-data-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::unique_ptr<Assets::AddressableLoader> m_loader;
    std::unique_ptr<Zarvo::Shell::CompositionRoot> m_boot;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_view = nullptr;
    std::unique_ptr<Render::SceneRenderer> m_scene = std::make_unique<Render::SceneRenderer>();
    std::unique_ptr<Render::UiRenderer> m_ui = std::make_unique<Render::UiRenderer>();
};

// The caption is drawn inside its rectangle: hiding it changes pixels there and nowhere else.
TEST_F(GameRender, StartScreenShowsTheLevelCaptionInItsRect) {
    auto caption = []() -> Engine::UI::Text* {
        const CustomUIManager* hud = CustomUIManager::instance.Get();
        if (hud == nullptr || !hud->m_textLevel) return nullptr;
        Engine::UI::Text* text = hud->m_textLevel.Get();
        return text->GetGameObject().ActiveInHierarchy() && !text->GetText().empty() ? text : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return caption() != nullptr; }, 120));
    Engine::UI::Text* text = caption();
    EXPECT_EQ(text->GetText(), "Level 1");
    const Frame shown = Draw();
    text->SetEnabled(false);
    const Frame hidden = Draw();
    text->SetEnabled(true);

    const Engine::Rect rect = text->GetRectTransform()->WorldRect();
    ASSERT_GT(rect.width, 0.0f);
    ASSERT_GT(rect.height, 0.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.XMin())));
    const int x1 = std::min(kViewW, static_cast<int>(std::ceil(rect.XMax())));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.YMin())));
    const int y1 = std::min(kViewH, static_cast<int>(std::ceil(rect.YMax())));
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kViewH; ++y) {
        for (int x = 0; x < kViewW; ++x) {
            if (Distance(shown.At(x, y), hidden.At(x, y)) < 24) continue;
            (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside) += 1;
        }
    }
    // Glyphs cover a fair share of a caption's box, and nothing of the caption lies outside it.
    EXPECT_GT(inside, (x1 - x0) * (y1 - y0) / 50) << "caption rect " << x0 << "," << y0 << " - " << x1 << "," << y1;
    EXPECT_EQ(outside, 0);
}

// In the first draw chapter of Level1 the picture's pixels on screen follow the texture's
// alpha: painted ones show the picture's colour, blank ones the scene behind, and the region
// changes as the stick paints on.
TEST_F(GameRender, DrawChapterPictureFollowsTheTextureAsTheStickPasses) {
    ASSERT_TRUE(RunUntil([] { return DrawChapter() != nullptr; }, 20000));
    DrawTexture* picture = DrawChapter()->m_texture.Get();
    ASSERT_NE(picture, nullptr);
    const Engine::Texture2D* texture = picture->m_texture.Get();
    const Engine::SpriteRenderer* sprite = picture->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(sprite, nullptr);

    // Once the camera has settled, the stick sweeps: two frames a second apart.
    for (int i = 0; i < 120 && DrawChapter() != nullptr; ++i) m_runtime->Frame();
    const Frame before = Draw();
    for (int i = 0; i < 60 && DrawChapter() != nullptr; ++i) m_runtime->Frame();
    ASSERT_NE(DrawChapter(), nullptr) << "the chapter ended before the second frame";
    const Frame after = Draw();

    // The picture's region on screen, from its world bounds (it faces the camera).
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Engine::Bounds bounds = sprite->Bounds();
    const Engine::Vector3 low = camera->WorldToScreenPoint(bounds.Min());
    const Engine::Vector3 high = camera->WorldToScreenPoint(bounds.Max());
    const float left = std::min(low.x, high.x);
    const float bottom = std::min(low.y, high.y);
    const float width = std::abs(high.x - low.x);
    const float height = std::abs(high.y - low.y);
    ASSERT_GT(width, 50.0f);
    ASSERT_GT(height, 50.0f);

    int changed = 0;
    int painted = 0;
    int paintedShown = 0;
    int blank = 0;
    int blankShown = 0;
    const std::span<const Engine::Color32> texels = texture->GetPixelData();
    for (int v = 0; v < texture->Height(); v += 3) {
        for (int u = 0; u < texture->Width(); u += 3) {
            const int x = static_cast<int>(left + (static_cast<float>(u) + 0.5f) / static_cast<float>(texture->Width()) * width);
            const int y = static_cast<int>(bottom + (static_cast<float>(v) + 0.5f) / static_cast<float>(texture->Height()) * height);
            if (x < 0 || x >= kViewW || y < 0 || y >= kViewH) continue;
            const Engine::Color32 texel = texels[static_cast<std::size_t>(v * texture->Width() + u)];
            if (Distance(before.At(x, y), after.At(x, y)) > 24) ++changed;
            const bool shows = Distance(after.At(x, y), texel) < 40;
            if (texel.a == DrawTexture::kAlphaPainted) {
                ++painted;
                paintedShown += shows ? 1 : 0;
            } else if (texel.a == 1) {
                ++blank;
                blankShown += shows ? 1 : 0;
            }
        }
    }
    EXPECT_GT(changed, 20) << "the picture's region did not change as the stick passed";
    ASSERT_GT(painted, 20);
    ASSERT_GT(blank, 20);
    // The stick and its shadow cover a few painted pixels; a blank one may match by chance.
    EXPECT_GT(paintedShown, painted * 8 / 10) << paintedShown << " of " << painted << " painted pixels show";
    EXPECT_LT(blankShown, blank * 2 / 10) << blankShown << " of " << blank << " blank pixels show the picture";
}

// Well into Level1's first pour the vessel's lower part shows the sand's colour, not the
// scene behind it: the fill mesh is drawn, in its material's colour, where the camera sees it.
TEST_F(GameRender, FirstPourShowsSandColourInTheVessel) {
    auto pouring = []() -> const Player::ChapterInfo* {
        const Player* player = Player::instance.Get();
        if (player == nullptr || player->m_idx != 0 || player->m_listChapters.empty()) return nullptr;
        const Player::ChapterInfo& chapter = player->m_listChapters.front();
        if (chapter.m_state != Player::ChapterState::CS_POUR || player->m_curProgressSand < 60.0f) return nullptr;
        return &chapter;
    };
    ASSERT_TRUE(RunUntil([&] { return pouring() != nullptr; }, 2000));
    const BlandShape* sand = pouring()->m_sand.Get();
    ASSERT_NE(sand, nullptr);
    const Engine::SkinnedMeshRenderer* renderer = sand->skinnedMeshRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    const Engine::Color32 sandColour(renderer->SharedMaterial()->Color());
    const Frame frame = Draw();
    // Nothing but the background is drawn in the bottom-left corner during a pour.
    const Engine::Color32 background = frame.At(40, 40);
    ASSERT_GT(Distance(sandColour, background), 60) << "sand and background colours are too alike to tell apart";

    // The sand's screen box from the eight corners of its world bounds.
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Engine::Bounds bounds = renderer->Bounds();
    float left = kViewW, right = 0, bottom = kViewH, top = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Engine::Vector3 lo = bounds.Min(), hi = bounds.Max();
        const Engine::Vector3 world((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        bottom = std::min(bottom, screen.y);
        top = std::max(top, screen.y);
    }
    ASSERT_GT(right - left, 100.0f);
    ASSERT_GT(top - bottom, 100.0f);

    // The middle of its lower part, clear of the glass walls and the fill line.
    int sampled = 0;
    int sandy = 0;
    const float width = right - left;
    const float height = top - bottom;
    for (float y = bottom + height * 0.15f; y < bottom + height * 0.45f; y += 8.0f) {
        for (float x = left + width * 0.25f; x < right - width * 0.25f; x += 8.0f) {
            const int px = static_cast<int>(x);
            const int py = static_cast<int>(y);
            if (px < 0 || px >= kViewW || py < 0 || py >= kViewH) continue;
            ++sampled;
            const Engine::Color32 pixel = frame.At(px, py);
            sandy += Distance(pixel, sandColour) < Distance(pixel, background) ? 1 : 0;
        }
    }
    ASSERT_GT(sampled, 100);
    EXPECT_GT(sandy, sampled * 8 / 10) << sandy << " of " << sampled << " pixels in the vessel look like sand";
}

}  // namespace
