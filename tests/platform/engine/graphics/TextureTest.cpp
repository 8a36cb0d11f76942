// Readable textures (PNG in and out with the row flip, the dirty rectangle a renderer
// uploads), and sprites cut from them.
#include "platform/data/Debug.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Color32;
using Engine::PixelRect;
using Engine::Texture2D;

// 3 x 2, every pixel different, alpha included; bottom row first.
std::vector<Color32> SixPixels() {
    // Pixel (x, y) sits at index y * 3 + x, so the first three are the bottom row. Alpha varies
    // from 0 to 255 to show whether a nearly or fully transparent pixel keeps its colour.
    return {{255, 0, 0, 255},   {0, 255, 0, 128}, {0, 0, 255, 0},
            {10, 20, 30, 255},  {40, 50, 60, 200}, {70, 80, 90, 1}};
}

TEST(Texture2D, PngRoundTripPutsTheFilesBottomRowAtRowZero) {
    Texture2D texture(3, 2);
    texture.SetPixels32(SixPixels());
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    ASSERT_FALSE(png.empty());

    // The file stores the top row first: its second row is our row 0.
    Engine::ImageData file;
    std::string error;
    // Decoding without Texture2D shows the rows in the file's own order; two flips that cancel out
    // in a round trip would hide a wrong one.
    ASSERT_TRUE(Engine::ImageFile::DecodePng(png, file, error)) << error;
    ASSERT_EQ(file.width, 3);
    ASSERT_EQ(file.height, 2);
    // With a width of 3, index 3 is the first pixel of the second row, and the file's second row
    // is the texture's row 0.
    EXPECT_EQ(file.pixels[3], Color32(255, 0, 0, 255));  // bottom-left of the picture
    EXPECT_EQ(file.pixels[0], Color32(10, 20, 30, 255));  // top-left

    Texture2D loaded;
    ASSERT_TRUE(loaded.LoadImage(png, error)) << error;
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.GetPixels32(), SixPixels());
    // Column 2 of row 1 is index 1 * 3 + 2 = 5, the last of the six pixels.
    EXPECT_EQ(Color32(loaded.GetPixel(2, 1)), Color32(70, 80, 90, 1));
    // Loading hands the whole picture to the renderer.
    EXPECT_EQ(loaded.TakeDirtyRect(), (PixelRect{0, 0, 3, 2}));

    const fs::path path = fs::temp_directory_path() / ("sandart-texture-" + std::to_string(getpid()) + ".png");
    // Writes the decoded image, whose top row comes first, so LoadFromFile has to flip the rows
    // once to get back to SixPixels().
    ASSERT_TRUE(Engine::ImageFile::WritePng(path, file, error)) << error;
    std::unique_ptr<Texture2D> fromFile = Texture2D::LoadFromFile(path, error);
    fs::remove(path);
    ASSERT_TRUE(fromFile) << error;
    // The texture is named after the file, without folder or extension.
    EXPECT_EQ(fromFile->Name(), path.stem().string());
    EXPECT_EQ(fromFile->GetPixels32(), SixPixels());
}

TEST(Texture2D, RejectsWhatIsNotAPngAndKeepsItsPixels) {
    Texture2D texture(1, 1);
    texture.SetPixel(0, 0, Engine::Color::Red);
    std::string error;
    // The first four bytes match the PNG signature and the rest do not, so a check of the opening
    // bytes alone would let this through.
    const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(texture.LoadImage(junk, error));
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;
    // A failed load must not have resized or cleared the texture before it found the data to be
    // bad.
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(Color32(texture.GetPixel(0, 0)), Color32(255, 0, 0, 255));

    error.clear();
    EXPECT_EQ(Texture2D::LoadFromFile("/nonexistent/picture.png", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/picture.png: no such file"), std::string::npos) << error;
}

TEST(Texture2D, DirtyRectIsTheUnionOfAppliedChangesUntilTaken) {
    Texture2D texture(8, 8);
    texture.SetPixel(1, 1, Engine::Color::White);
    texture.SetPixel(5, 3, Engine::Color::White);
    // Taking the rectangle this early does not lose the two pixels: they stay pending and are part
    // of the union after Apply.
    EXPECT_TRUE(texture.TakeDirtyRect().Empty()) << "changes reach the renderer only through Apply";

    texture.Apply();
    texture.MarkDirty({-2, 6, 4, 10});  // clipped to {0, 6, 2, 2}
    texture.Apply();
    // The pixels at (1, 1) and (5, 3) span {1, 1, 5, 3}. Joined with the clipped {0, 6, 2, 2},
    // that covers x from 0 to 6 and y from 1 to 8, hence a width of 6 and a height of 7.
    EXPECT_EQ(texture.TakeDirtyRect(), (PixelRect{0, 1, 6, 7}));
    EXPECT_TRUE(texture.TakeDirtyRect().Empty());

    // Writing in place widens by the promised rectangle only.
    std::span<Color32> pixels = texture.GetWritablePixelData({2, 2, 2, 1});
    // The span starts at the texture's first pixel, not at the rectangle's, so the index is y * 8
    // + x. This is pixel (3, 2), the right one of the two promised.
    pixels[2 * 8 + 3] = Color32(1, 2, 3, 4);
    texture.Apply();
    EXPECT_EQ(texture.TakeDirtyRect(), (PixelRect{2, 2, 2, 1}));
    EXPECT_EQ(texture.GetPixelData()[2 * 8 + 3], Color32(1, 2, 3, 4));

    // Off the texture is no change at all.
    texture.SetPixel(8, 0, Engine::Color::White);
    // Clipped to the 8 x 8 texture this rectangle is empty, and x = 8 above is one past the last
    // column, so Apply has nothing to pass on.
    texture.MarkDirty({9, 9, 3, 3});
    texture.Apply();
    EXPECT_TRUE(texture.TakeDirtyRect().Empty());
}

TEST(Texture2D, ApplyWithoutChangesDoesNothing) {
    Texture2D texture(4, 4);
    texture.Apply();
    EXPECT_EQ(texture.UploadCount(), 0);
    EXPECT_TRUE(texture.TakeDirtyRect().Empty());

    texture.SetPixels32(std::vector<Color32>(16, Color32(9, 9, 9, 9)));
    texture.Apply();
    // The first Apply used up the pending change, so this one must not count as another upload.
    texture.Apply();
    EXPECT_EQ(texture.UploadCount(), 1);
    EXPECT_EQ(texture.TakeDirtyRect(), (PixelRect{0, 0, 4, 4}));
}

TEST(Texture2D, PixelCallsOnAnUnreadableTextureLogAndChangeNothing) {
    Engine::LogCapture log;
    Texture2D texture(2, 2);
    texture.SetName("Canvas");
    texture.SetPixels32(std::vector<Color32>(3, Color32()));  // wrong count
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "given 3 pixels"));

    texture.SetReadable(false);
    // Drops the error about the pixel count, so that the three counted below are one each from
    // SetPixel, GetPixels32 and EncodeToPNG.
    log.Clear();
    texture.SetPixel(0, 0, Engine::Color::White);
    EXPECT_TRUE(texture.GetPixels32().empty());
    EXPECT_TRUE(texture.EncodeToPNG().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Canvas' is not readable"));
    EXPECT_EQ(texture.GetPixelData()[0], Color32()) << "renderers still read it";
    texture.Apply();
    // The refused SetPixel left no pending change, so Apply has nothing to upload.
    EXPECT_EQ(texture.UploadCount(), 0);
}

TEST(Sprite, BoundsComeFromRectPivotAndPixelsPerUnit) {
    Texture2D texture(256, 256);
    struct Case {
        Engine::Rect rect;
        Engine::Vector2 pivot;
        float pixelsPerUnit;
        Engine::Vector3 center;
        Engine::Vector3 size;
    };
    const Case cases[] = {
        {{0, 0, 100, 200}, {0.5f, 0.5f}, 100, {0, 0, 0}, {1, 2, 0}},
        {{0, 0, 100, 200}, {0, 0}, 100, {0.5f, 1, 0}, {1, 2, 0}},
        {{10, 20, 100, 50}, {1, 0.5f}, 50, {-1, 0, 0}, {2, 1, 0}},  // the rect's place in the texture does not matter
        {{0, 0, 64, 32}, {0.25f, 1}, 32, {0.5f, -0.5f, 0}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        // The size is the rect divided by pixels per unit, and the centre is (0.5 - pivot) * size.
        // In the last case 64 x 32 at 32 gives 2 x 1, and the pivot (0.25, 1) puts the centre at
        // (0.25 * 2, -0.5 * 1) = (0.5, -0.5).
        auto sprite = Engine::Sprite::Create(texture, c.rect, c.pivot, c.pixelsPerUnit);
        const Engine::Bounds b = sprite->Bounds();
        EXPECT_TRUE(Engine::Vector3::Approximately(b.center, c.center)) << c.rect.width << "x" << c.rect.height;
        EXPECT_TRUE(Engine::Vector3::Approximately(b.Size(), c.size)) << c.rect.width << "x" << c.rect.height;
        EXPECT_EQ(sprite->Texture(), &texture);
    }
}

TEST(SpriteRenderer, WorldBoundsFollowTheTransformAndTheFlip) {
    Engine::Runtime runtime;
    Texture2D texture(100, 100);
    auto sprite = Engine::Sprite::Create(texture, {0, 0, 100, 100}, {0, 0});  // 1 x 1, pivot lower-left
    Engine::GameObject* object = Engine::GameObject::Create("Picture");
    object->GetTransform().SetPosition({10, 0, 0});
    object->GetTransform().SetLocalScale({2, 3, 1});
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    // Without a sprite there is nothing to draw, and the bounds have no extent.
    EXPECT_EQ(renderer->Bounds().Size(), Engine::Vector3::Zero);

    renderer->SetSprite(sprite.get());
    Engine::Bounds b = renderer->Bounds();
    EXPECT_TRUE(Engine::Vector3::Approximately(b.Min(), {10, 0, 0}));
    EXPECT_TRUE(Engine::Vector3::Approximately(b.Max(), {12, 3, 0}));

    renderer->SetFlipX(true);
    b = renderer->Bounds();
    // The flip mirrors about the pivot, not about the middle of the picture: local x 0..1 becomes
    // -1..0, scaled to -2..0 and moved to 8..10. The y range is untouched.
    EXPECT_TRUE(Engine::Vector3::Approximately(b.Min(), {8, 0, 0}));
    EXPECT_TRUE(Engine::Vector3::Approximately(b.Max(), {10, 3, 0}));
}

}  // namespace
