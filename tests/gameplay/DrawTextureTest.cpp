// DrawTexture: the brush disc, the delayed landing of queued changes, the counts behind
// GetProgress and the texture left as it was loaded.
#include "gameplay/DrawTexture.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Engine::Vector2;
using Engine::Vector3;
using State = DrawTexture::DrawState;

constexpr std::uint8_t kPicture = 128;  // any picture alpha; Activate turns it blank or painted

// A picture of w x h pixels, one pixel per world unit, centred on the origin.
class DrawTextureTest : public ::testing::Test {
protected:
    DrawTexture& Make(int w, int h, State state, int radius, float pixelsPerUnit = 1.0f) {
        m_width = w;
        m_texture = std::make_unique<Engine::Texture2D>(w, h);
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(w * h), Engine::Color32(10, 20, 30, kPicture));
        m_texture->SetPixels32(pixels);
        m_texture->Apply();
        m_sprite = Engine::Sprite::Create(*m_texture, Engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)),
                                          {0.5f, 0.5f}, pixelsPerUnit);
        m_object = Engine::GameObject::Create("Picture");
        m_object->AddComponent<Engine::SpriteRenderer>()->SetSprite(m_sprite.get());
        DrawTexture* draw = m_object->AddComponent<DrawTexture>();
        draw->m_state = state;
        draw->m_accuracy = radius;
        return *draw;
    }

    // The world point over pixel (x, y) at one pixel per unit.
    Vector3 At(int x, int y) const {
        return {static_cast<float>(x - m_width / 2), static_cast<float>(y - m_texture->Height() / 2), 0.0f};
    }
    std::uint8_t Alpha(int x, int y) const { return Pixel(x, y).a; }
    Engine::Color32 Pixel(int x, int y) const {
        return m_texture->GetPixelData()[static_cast<std::size_t>(x + y * m_width)];
    }
    void SetAlpha(int x, int y, std::uint8_t alpha) {
        m_texture->GetWritablePixelData({x, y, 1, 1})[static_cast<std::size_t>(x + y * m_width)].a = alpha;
    }
    // Enough frames at 1/60 s for every queued change to land.
    void Land() { m_runtime.RunFrames(5); }

    Engine::Runtime m_runtime;
    std::unique_ptr<Engine::Texture2D> m_texture;
    std::unique_ptr<Engine::Sprite> m_sprite;
    Engine::GameObject* m_object = nullptr;
    int m_width = 0;
};

TEST_F(DrawTextureTest, WorldToPixelCoordinatesRoundsHalvesToEven) {
    // 16 x 8 pixels at 16 per unit: pixel = (8 + 16 x, 4 + 16 y).
    DrawTexture& draw = Make(16, 8, State::DS_PAINT, 1, 16.0f);
    struct Case {
        Vector3 world;
        Vector2 pixel;
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, 0.0f}, {8, 4}},
        {{-0.34375f, 0.0f, 0.0f}, {2, 4}},    // 2.5
        {{-0.28125f, 0.0f, 0.0f}, {4, 4}},    // 3.5
        {{-0.53125f, 0.0f, 0.0f}, {0, 4}},    // -0.5
        {{-0.59375f, 0.0f, 0.0f}, {-2, 4}},   // -1.5
        {{0.0f, 0.03125f, 0.0f}, {8, 4}},     // 4.5: the same scale serves y
        {{0.0f, 0.09375f, 0.0f}, {8, 6}},     // 5.5
        {{0.1f, -0.1f, 5.0f}, {10, 2}},       // 9.6 and 2.4; depth ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw.WorldToPixelCoordinates(c.world), c.pixel) << c.world.x << ", " << c.world.y;
    }

    // In the picture object's local space: moved and scaled by 2.
    m_object->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    m_object->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    EXPECT_EQ(draw.WorldToPixelCoordinates({2.0f, 2.5f, 0.0f}), Vector2(16, 8));
}

TEST_F(DrawTextureTest, QueuesPicturePixelsOnlyAndLandsThemAfterTheDelay) {
    DrawTexture& draw = Make(32, 32, State::DS_PAINT, 6);
    SetAlpha(16, 16, 0);
    SetAlpha(17, 15, 0);
    draw.Activate();
    EXPECT_EQ(Alpha(16, 16), 0);  // not part of the picture: Activate leaves it
    EXPECT_EQ(Alpha(10, 10), DrawTexture::kAlphaBlank);

    draw.Draw(At(16, 16));
    ASSERT_FALSE(draw.m_listDrawInfos.empty());
    for (const DrawTexture::DrawInfo& info : draw.m_listDrawInfos) {
        for (int k = 0; k < info.m_count; ++k) {
            EXPECT_NE(info.m_index + k, 16 + 16 * 32);
            EXPECT_NE(info.m_index + k, 17 + 15 * 32);
        }
    }
    const int uploads = m_texture->UploadCount();
    m_runtime.RunFrames(4);  // 0.067 s: still waiting
    EXPECT_EQ(Alpha(16, 17), DrawTexture::kAlphaBlank);
    EXPECT_EQ(m_texture->UploadCount(), uploads);
    m_runtime.Frame();  // 0.083 s
    EXPECT_EQ(Alpha(16, 17), DrawTexture::kAlphaPainted);
    EXPECT_EQ(Alpha(16, 16), 0);
    EXPECT_EQ(Alpha(17, 15), 0);
    EXPECT_EQ(Pixel(16, 17).r, 10);  // colour bytes untouched
    EXPECT_EQ(m_texture->UploadCount(), uploads + 1);
    EXPECT_TRUE(draw.m_listDrawInfos.empty());

    m_runtime.RunFrames(10);  // nothing queued, nothing uploaded
    EXPECT_EQ(m_texture->UploadCount(), uploads + 1);
}

TEST_F(DrawTextureTest, DiscShapeAndFringes) {
    DrawTexture& draw = Make(32, 32, State::DS_PAINT, 6);
    draw.Activate();
    draw.Draw(At(16, 16));
    Land();
    struct Case {
        int dx, dy;
        std::uint8_t first;   // after one pass
        std::uint8_t second;  // after a second pass at the same point
    };
    const std::vector<Case> cases = {
        {0, 0, 255, 255},
        {0, -2, 255, 255},
        {0, -3, 200, 255},   // within three rows of the column's end
        {0, -6, 200, 255},   // bottom row of the centre column
        {0, 5, 200, 255},    // top row: one short of the radius
        {0, 6, 1, 1},
        {-5, 0, 200, 255},   // half-height 3 there: every row is fringe
        {-5, 3, 1, 1},
        {-6, 0, 1, 1},       // column px - r: half-height 0, nothing
        {5, 0, 200, 255},    // column px + r - 1
        {6, 0, 1, 1},        // column px + r is never visited
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Alpha(16 + c.dx, 16 + c.dy), c.first) << c.dx << ", " << c.dy;
    }
    draw.Draw(At(16, 16));
    Land();
    for (const Case& c : cases) {
        EXPECT_EQ(Alpha(16 + c.dx, 16 + c.dy), c.second) << c.dx << ", " << c.dy;
    }
}

TEST_F(DrawTextureTest, FringeValueNeverLowersAPaintedPixel) {
    DrawTexture& draw = Make(32, 32, State::DS_PAINT, 6);
    draw.Activate();
    // (16, 16) is queued 255 by the first disc, then 200 by the second (its bottom row) while
    // still blank; the later fringe must not undo the paint.
    draw.Draw(At(16, 16));
    draw.Draw(At(16, 22));
    Land();
    EXPECT_EQ(Alpha(16, 16), 255);
    EXPECT_EQ(Alpha(16, 17), 255);
}

TEST_F(DrawTextureTest, EdgesClipWithoutWrappingAndColumnZeroIsNeverTouched) {
    // Wash mode: one value over the whole disc, so the covered area reads plainly.
    DrawTexture& draw = Make(32, 16, State::DS_WASH, 4);
    draw.Activate();
    draw.Draw(At(1, 8));    // columns -3..4: 0 and below skipped
    draw.Draw(At(30, 8));   // columns 26..33: 32 and past skipped, not wrapped to the next row
    draw.Draw(At(0, 0));    // rows below 0 skipped
    draw.Draw(At(16, 15));  // rows above the top skipped
    Land();
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(Alpha(0, y), 255) << "column 0, row " << y;
        EXPECT_EQ(Alpha(31, y) == 1, y >= 5 && y <= 10) << "column 31, row " << y;
    }
    EXPECT_EQ(Alpha(1, 8), 1);
    EXPECT_EQ(Alpha(2, 0), 1);
    EXPECT_EQ(Alpha(16, 15), 1);
    EXPECT_EQ(Alpha(16, 14), 1);
}

TEST_F(DrawTextureTest, WashModeWashesWithoutFringes) {
    DrawTexture& draw = Make(32, 32, State::DS_WASH, 6);
    draw.Activate();
    EXPECT_EQ(Alpha(3, 3), 255);
    EXPECT_EQ(draw.GetProgress(), 0.0f);
    draw.Draw(At(16, 16));
    Land();
    EXPECT_EQ(Alpha(16, 16), 1);
    EXPECT_EQ(Alpha(16, 10), 1);  // bottom row: no fringe in wash mode
    EXPECT_EQ(Alpha(16, 9), 255);
    EXPECT_GT(draw.GetProgress(), 0.0f);
}

TEST_F(DrawTextureTest, FinishCompletesAtOnceAndKeepsFringes) {
    struct Case {
        State state;
        std::uint8_t done;
        std::uint8_t undone;
    };
    for (const Case c : {Case{State::DS_PAINT, 255, 1}, Case{State::DS_WASH, 1, 255}}) {
        SCOPED_TRACE(c.state == State::DS_PAINT ? "paint" : "wash");
        DrawTexture& draw = Make(16, 16, c.state, 6);
        SetAlpha(0, 0, 0);
        draw.Init();
        draw.Activate();
        SetAlpha(1, 14, DrawTexture::kAlphaFringe);  // outside the disc: no stroke touches it
        draw.Draw(At(8, 8));
        Land();
        ASSERT_EQ(Alpha(3, 3), c.undone);

        draw.Finish();  // no delay
        EXPECT_EQ(Alpha(3, 3), c.done);
        EXPECT_EQ(Alpha(8, 8), c.done);
        EXPECT_EQ(Alpha(1, 14), DrawTexture::kAlphaFringe);
        EXPECT_EQ(Alpha(0, 0), 0);
        // Fringes (the disc's in paint mode, the one set by hand) stay not done; (0, 0) is not counted.
        int fringes = 0;
        for (const Engine::Color32& pixel : m_texture->GetPixelData()) fringes += pixel.a == 200 ? 1 : 0;
        EXPECT_GT(fringes, c.state == State::DS_PAINT ? 1 : 0);
        EXPECT_FLOAT_EQ(draw.GetProgress(), static_cast<float>(255 - fringes) / 255.0f);
    }
}

TEST_F(DrawTextureTest, DestroyPutsTheLoadedPixelsBack) {
    DrawTexture& draw = Make(16, 16, State::DS_PAINT, 3);
    const std::vector<Engine::Color32> loaded = m_texture->GetPixels32();
    draw.Activate();
    draw.Draw(At(8, 8));
    Land();
    ASSERT_NE(m_texture->GetPixels32(), loaded);

    const int uploads = m_texture->UploadCount();
    Engine::Destroy(m_object);
    m_runtime.Frame();
    EXPECT_EQ(m_texture->GetPixels32(), loaded);
    EXPECT_EQ(m_texture->UploadCount(), uploads + 1);
}

// The counts kept as pixels change must equal a full recount after any mix of strokes, frames,
// Activate and Finish; and every changed pixel must lie in the rectangle handed to the renderer.
TEST_F(DrawTextureTest, ProgressMatchesARecountAfterRandomStrokes) {
    for (const State state : {State::DS_PAINT, State::DS_WASH}) {
        SCOPED_TRACE(state == State::DS_PAINT ? "paint" : "wash");
        const int w = 48;
        const int h = 40;
        DrawTexture& draw = Make(w, h, state, 5);
        Engine::RandomGenerator random(state == State::DS_PAINT ? 7u : 11u);
        // Every kind of alpha, the odd ones included, before the picture is activated.
        const std::uint8_t kinds[] = {0, 1, 200, 255, 90};
        std::span<Engine::Color32> pixels = m_texture->GetWritablePixelData();
        for (Engine::Color32& pixel : pixels) pixel.a = kinds[random.Range(0, 5)];
        m_texture->Apply();
        draw.Init();

        auto recount = [&] {
            int total = 0;
            int done = 0;
            const std::uint8_t target = state == State::DS_PAINT ? 255 : 1;
            for (const Engine::Color32& pixel : m_texture->GetPixelData()) {
                total += pixel.a != 0 ? 1 : 0;
                done += pixel.a == target ? 1 : 0;
            }
            return total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
        };
        auto step = [&](auto&& action) {
            m_texture->TakeDirtyRect();
            const std::vector<Engine::Color32> before = m_texture->GetPixels32();
            action();
            const Engine::PixelRect dirty = m_texture->TakeDirtyRect();
            const std::vector<Engine::Color32> after = m_texture->GetPixels32();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const auto i = static_cast<std::size_t>(x + y * w);
                    if (before[i] == after[i]) continue;
                    ASSERT_TRUE(x >= dirty.x && x < dirty.x + dirty.width && y >= dirty.y && y < dirty.y + dirty.height)
                        << "pixel " << x << ", " << y << " changed outside the uploaded rectangle";
                }
            }
            ASSERT_EQ(draw.GetProgress(), recount());
        };

        for (int stroke = 0; stroke < 300; ++stroke) {
            if (stroke == 100) step([&] { draw.Activate(); });
            if (stroke == 250) step([&] { draw.Finish(); });
            draw.m_accuracy = random.Range(1, 12);
            const Vector3 point(random.Range(-30.0f, 30.0f), random.Range(-26.0f, 26.0f), 0.0f);
            step([&] { draw.Draw(point); });
            const int frames = random.Range(0, 3);
            for (int f = 0; f < frames; ++f) step([&] { m_runtime.Frame(); });
        }
        step([&] { Land(); });
        EXPECT_TRUE(draw.m_listDrawInfos.empty());
    }
}

}  // namespace
