// The debug console on the offscreen frontend: closed it draws nothing and lets keys through;
// the grave key opens it without reaching the game, and it then draws its window over the
// frame and reads a property only when first shown or when its owner announces a change.
#include "platform/data/DebugOptions.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/render/SdlFrontend.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWindowW = 540;
constexpr int kWindowH = 960;

class DebugConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        m_options.Add("Tools", "TestCrash", [this] { ++m_crashes; });
        m_options.AddInt("Game", "LevelNumber", [this] { return ++m_reads; }, [](int) {});
        m_options.AddChoice("Game", "RewardCase", {"None", "RewardWatched"}, [] { return 1; }, [](int) {});
        Render::FrontendOptions options;
        options.offscreen = true;
        options.windowWidth = kWindowW;
        options.windowHeight = kWindowH;
        options.viewWidth = 90;
        options.viewHeight = 160;
        options.debugOptions = &m_options;
        std::string error;
        m_frontend = Render::SdlFrontend::Create(options, error);
        ASSERT_TRUE(m_frontend) << error;
        ASSERT_NE(m_frontend->Console(), nullptr);
    }
    void TearDown() override { m_frontend.reset(); }

    // Opens the console and draws the frame in which it measures itself (drawing nothing).
    std::vector<Engine::InputEvent> Open() {
        auto events = Press(Render::DebugConsole::ToggleKey);
        PaintedPixels();
        return events;
    }

    // The window's events as the engine gets them, after a key press and release.
    std::vector<Engine::InputEvent> Press(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = SDL_GetWindowID(m_frontend->Window());
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
        std::vector<Engine::InputEvent> out;
        m_frontend->Poll(0, 0, out);
        return out;
    }

    std::vector<Engine::InputEvent> Pointer(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(m_frontend->Window());
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = SDL_GetWindowID(m_frontend->Window());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
        std::vector<Engine::InputEvent> out;
        m_frontend->Poll(0, 0, out);
        return out;
    }

    // Draws the console over a black window and counts the pixels it changed.
    int PaintedPixels() {
        SDL_Renderer* renderer = m_frontend->Renderer();
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        m_frontend->Console()->Draw();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWindowW) * kWindowH);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWindowW * 4);
        int painted = 0;
        for (std::uint32_t p : pixels) painted += (p & 0x00FFFFFFu) != 0 ? 1 : 0;
        return painted;
    }

    Engine::Runtime m_runtime;
    Engine::DebugOptions m_options;
    int m_reads = 0;
    int m_crashes = 0;
    std::shared_ptr<Render::SdlFrontend> m_frontend;
};

TEST_F(DebugConsoleTest, TheGraveKeyOpensItOverTheWindowAndStaysTheConsoles) {
    EXPECT_EQ(PaintedPixels(), 0);
    const auto closed = Press(SDLK_v);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].key, Engine::KeyCode::V);

    EXPECT_TRUE(Open().empty());
    EXPECT_TRUE(m_frontend->Console()->IsOpen());
    // Its window: the width of the window, as tall as its entries.
    EXPECT_GT(PaintedPixels(), kWindowW * 150);
    // Nothing in it is being edited: the game's keys still reach the game.
    EXPECT_EQ(Press(SDLK_v).size(), 2u);

    EXPECT_TRUE(Press(Render::DebugConsole::ToggleKey).empty());
    EXPECT_FALSE(m_frontend->Console()->IsOpen());
    EXPECT_EQ(PaintedPixels(), 0);
}

// A run that never opens the console holds none of ImGui (its font, atlas and texture).
TEST_F(DebugConsoleTest, ImGuiStartsWithTheFirstOpening) {
    Press(SDLK_v);
    PaintedPixels();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    Open();
    EXPECT_NE(ImGui::GetCurrentContext(), nullptr);
    EXPECT_TRUE(m_frontend->Console()->IsOpen());
}

TEST_F(DebugConsoleTest, AClickOnItsButtonRunsTheActionAndNeverReachesTheGame) {
    Open();
    PaintedPixels();
    // The first button, under the first category's header.
    constexpr int x = 40;
    constexpr int y = 83;
    Pointer(SDL_MOUSEMOTION, x, y);
    PaintedPixels();
    EXPECT_TRUE(Pointer(SDL_MOUSEBUTTONDOWN, x, y).empty());
    PaintedPixels();
    EXPECT_TRUE(Pointer(SDL_MOUSEBUTTONUP, x, y).empty());
    PaintedPixels();
    EXPECT_EQ(m_crashes, 1);
    // Below the console the pointer is the game's, from the frame after it moved there.
    Pointer(SDL_MOUSEMOTION, x, kWindowH - 20);
    PaintedPixels();
    EXPECT_EQ(Pointer(SDL_MOUSEBUTTONDOWN, x, kWindowH - 20).size(), 1u);
    Pointer(SDL_MOUSEBUTTONUP, x, kWindowH - 20);
    PaintedPixels();
    // A quick hand: onto the console and pressed within one frame, before ImGui has seen it come.
    EXPECT_TRUE(Pointer(SDL_MOUSEMOTION, x, y).empty());
    EXPECT_TRUE(Pointer(SDL_MOUSEBUTTONDOWN, x, y).empty());
    EXPECT_TRUE(Pointer(SDL_MOUSEBUTTONUP, x, y).empty());
}

TEST_F(DebugConsoleTest, APropertyIsReadWhenFirstShownAndAgainOnlyWhenAnnounced) {
    Open();
    PaintedPixels();
    EXPECT_EQ(m_reads, 1);
    m_options.Announce("Tools", "LevelNumber");  // another category's
    PaintedPixels();
    EXPECT_EQ(m_reads, 1);
    m_options.Announce("Game", "LevelNumber");
    PaintedPixels();
    EXPECT_EQ(m_reads, 2);
}

}  // namespace
