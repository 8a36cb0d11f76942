#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/render/SdlFrontend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kViewW = 1080;
constexpr int kViewH = 1920;

TEST(Letterbox, KeepsTheViewAtNineBySixteenCentredInAnyWindow) {
    struct Case {
        int windowW, windowH;
        Render::ViewRect expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact fit
        {1000, 1000, {219, 0, 562, 1000}},  // bars left and right
        {1920, 1080, {656, 0, 607, 1080}},  // landscape
        {540, 2000, {0, 520, 540, 960}},    // bars above and below
        {1, 1000, {0, 499, 1, 1}},          // too narrow for a whole row of the aspect
        {0, 0, {}},                         // minimised
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render::Letterbox(c.windowW, c.windowH, kViewW, kViewH), c.expected)
            << c.windowW << "x" << c.windowH;
    }
}

TEST(Letterbox, WindowPointsMapToViewPixelsFromTheBottomLeft) {
    const Render::ViewRect rect = Render::Letterbox(1000, 1000, kViewW, kViewH);  // 219,0 562x1000
    struct Case {
        float x, y, viewX, viewY;
    } cases[] = {
        {219, 1000, 0, 0},          // bottom-left corner of the view
        {781, 0, kViewW, kViewH},   // top-right corner
        {500, 500, 540, 960},       // centre
        {500, 250, 540, 1440},      // a quarter down is three quarters up
        {10, 500, 0, 960},          // in the left bar: held to the view's edge
        {990, 1200, kViewW, 0},     // right bar, below the window
    };
    for (const auto& c : cases) {
        Engine::Vector2 p = Render::WindowToView(c.x, c.y, rect, kViewW, kViewH);
        EXPECT_NEAR(p.x, c.viewX, 1.0f) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.viewY, 1.0f) << c.x << "," << c.y;
    }
}

TEST(FirstWindow, FitsTheUsableAreaInThePortraitShapeAndNeverGoesBelowTheMinimum) {
    struct Case {
        Render::ViewRect usable;
        Render::ViewRect expected;
    } cases[] = {
        {{0, 0, 1366, 768}, {489, 38, 388, 691}},       // the whole window on a small laptop screen
        {{0, 0, 1920, 1040}, {697, 52, 526, 936}},      // a panel takes the bottom 40 rows
        {{0, 0, 3840, 2160}, {1380, 120, 1080, 1920}},  // never larger than the view
        {{0, 0, 2560, 1080}, {1007, 54, 546, 972}},     // wide landscape
        {{0, 0, 1080, 1920}, {54, 96, 972, 1728}},      // portrait display
        {{1920, 0, 800, 600}, {2140, 0, 360, 640}},     // too small: the minimum, title bar on screen
    };
    for (const auto& c : cases) {
        const Render::ViewRect window = Render::FirstWindow(c.usable, kViewW, kViewH);
        EXPECT_EQ(window, c.expected) << c.usable.w << "x" << c.usable.h;
    }
}

class OffscreenFrontend : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(m_dir);
        Render::FrontendOptions options;
        options.offscreen = true;
        options.windowWidth = 1000;
        options.windowHeight = 1000;
        options.viewWidth = 90;
        options.viewHeight = 160;
        options.screenshots = Render::ScreenshotOptions{m_dir, 0, {2}};
        std::string error;
        m_frontend = Render::SdlFrontend::Create(options, error);
        ASSERT_TRUE(m_frontend) << error;
    }
    void TearDown() override {
        // The frontend's render hook goes before the runtime it was added to.
        m_runtime.SetInputBackend(nullptr);
        m_frontend.reset();
        std::filesystem::remove_all(m_dir);
    }

    // ctest runs the tests side by side, each in its own process: a folder for each.
    const std::filesystem::path m_dir = std::filesystem::path(SANDART_TEST_BINARY_DIR) /
        (std::string("frontend-shots-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine::Runtime m_runtime;
    std::shared_ptr<Render::SdlFrontend> m_frontend;
};

TEST_F(OffscreenFrontend, ScreenshotsTheViewAtItsSizeOnTheChosenFrame) {
    EXPECT_EQ(Engine::Screen::Width(), 90);
    EXPECT_EQ(Engine::Screen::Height(), 160);
    m_runtime.Frame();
    EXPECT_FALSE(std::filesystem::exists(m_dir / "frame_000001.png"));
    m_runtime.Frame();
    Engine::ImageData image;
    std::string error;
    ASSERT_TRUE(Engine::ImageFile::ReadPng(m_dir / "frame_000002.png", image, error)) << error;
    EXPECT_EQ(image.width, 90);
    EXPECT_EQ(image.height, 160);
    // The view, not the letterboxed window: no black bar at the edge, the picture is opaque.
    EXPECT_NE(image.pixels.front(), Engine::Color32(0, 0, 0, 255));
    EXPECT_EQ(image.pixels.front().a, 255);
}

TEST_F(OffscreenFrontend, ResizingTheWindowKeepsTheViewLetterboxed) {
    EXPECT_EQ(m_frontend->CurrentViewRect(), (Render::ViewRect{219, 0, 562, 1000}));
    SDL_SetWindowSize(m_frontend->Window(), 540, 2000);
    EXPECT_EQ(m_frontend->CurrentViewRect(), (Render::ViewRect{0, 520, 540, 960}));
}

TEST_F(OffscreenFrontend, PointerEventsReachTheEngineThroughTheLetterbox) {
    m_frontend->SetIsInput(true);
    m_runtime.SetInputBackend(m_frontend);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 500;
    down.button.y = 250;
    SDL_PushEvent(&down);
    // SDL's mouse copy of a touch is dropped: the finger event below is the pointer.
    SDL_Event copy = down;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.x = 0;
    SDL_PushEvent(&copy);
    m_runtime.Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Engine::Input::MousePosition().x, 45.0f, 0.5f);
    EXPECT_NEAR(Engine::Input::MousePosition().y, 120.0f, 0.5f);

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.fingerId = 9;
    SDL_PushEvent(&finger);
    m_runtime.Frame();  // a finger that never went down is not the pointer
    EXPECT_NEAR(Engine::Input::MousePosition().x, 45.0f, 0.5f);
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.219f;
    finger.tfinger.y = 1.0f;
    SDL_PushEvent(&finger);
    m_runtime.Frame();
    EXPECT_NEAR(Engine::Input::MousePosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(Engine::Input::MousePosition().y, 0.0f, 0.5f);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_v;
    SDL_PushEvent(&key);
    m_runtime.Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::KeyCode::V));

    // Esc is the game's (its pause panel); closing the window quits.
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    m_runtime.Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::KeyCode::Escape));
    EXPECT_FALSE(m_runtime.GetDevice().quitRequested);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    m_runtime.Frame();
    EXPECT_TRUE(m_runtime.GetDevice().quitRequested);
}

TEST_F(OffscreenFrontend, APressInALetterboxBarNeitherStartsNorMovesAnything) {
    m_frontend->SetIsInput(true);
    m_runtime.SetInputBackend(m_frontend);
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEMOTION, 500, 500);  // the view's centre, before any press
    m_runtime.Frame();
    push(SDL_MOUSEBUTTONDOWN, 10, 500);  // the left bar
    m_runtime.Frame();
    EXPECT_FALSE(Engine::Input::GetMouseButton(0));
    push(SDL_MOUSEMOTION, 600, 300);  // dragged into the picture
    m_runtime.Frame();
    EXPECT_FALSE(Engine::Input::GetMouseButton(0));
    EXPECT_NEAR(Engine::Input::MousePosition().x, 45.0f, 0.5f);
    push(SDL_MOUSEBUTTONUP, 600, 300);
    m_runtime.Frame();
    EXPECT_FALSE(Engine::Input::GetMouseButtonUp(0));

    // A drag begun in the picture goes on into the bar, held to the view's edge.
    push(SDL_MOUSEBUTTONDOWN, 500, 500);
    m_runtime.Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
    push(SDL_MOUSEMOTION, 990, 500);
    m_runtime.Frame();
    EXPECT_TRUE(Engine::Input::GetMouseButton(0));
    EXPECT_NEAR(Engine::Input::MousePosition().x, 90.0f, 0.5f);

    // A finger put down in a bar is not the pointer.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.9f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    push(SDL_MOUSEBUTTONUP, 500, 500);
    m_runtime.Frame();
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.7f;
    SDL_PushEvent(&finger);
    m_runtime.Frame();
    EXPECT_NEAR(Engine::Input::MousePosition().x, 45.0f, 0.5f);
    EXPECT_FALSE(Engine::Input::GetMouseButton(0));
}

}  // namespace
