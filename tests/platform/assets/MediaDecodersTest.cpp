// The catalogue's media types: meshes, PNG textures and sprite assets over a texture.
#include "platform/assets/AddressableLoader.h"
#include "platform/assets/ContentCheck.h"

#include "TempAssets.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AssetsTest::Guid;
using AssetsTest::TempAssets;

// The two colours differ in every channel, so a swapped row or channel order cannot pass by
// chance. kBottom keeps blue at alpha 0, so a later equality check also needs the colour under
// full transparency to survive encoding and decoding.
const Engine::Color32 kTop{200, 10, 10, 255};
const Engine::Color32 kBottom{10, 10, 200, 0};

// 2 x 3: the file's first (top) row red, the rest blue and transparent.
std::string TwoByThreePng() {
    // Pixels run row by row, two to a row, so the first two entries are the file's top row and the
    // last four are rows two and three.
    Engine::ImageData image{2, 3, {kTop, kTop, kBottom, kBottom, kBottom, kBottom}};
    std::vector<std::uint8_t> bytes;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(Engine::ImageFile::EncodePng(image, bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

// Entries refer to each other by GUID: the sprite's m_texture repeats Guid(1), so it must stay
// equal to the picture's catalogue entry.
void WriteMedia(const TempAssets& assets) {
    assets.WriteCatalog({{Guid(1), "Picture", "texture", "pictures/picture.png"},
                         {Guid(2), "PictureSprite", "sprite", "sprites/picture.json"},
                         {Guid(3), "Heap", "mesh", "meshes/heap.json"}});
    assets.Write("pictures/picture.png", TwoByThreePng());
    // The raw string is closed and reopened around Guid(1) to splice the number in. The rect
    // covers the whole 2 x 3 picture.
    assets.Write("sprites/picture.json", R"({ "schema": 1, "kind": "asset", "type": "Sprite", "fields": {
        "m_texture": { "guid": ")" + Guid(1) + R"(" }, "m_rect": { "x": 0, "y": 0, "width": 2, "height": 3 },
        "m_pivot": [0.5, 0], "m_pixelsPerUnit": 40 } })");
    // Vertices are flat x, y, z triples, so nine numbers make three vertices. The deltas have the
    // same layout and raise the third vertex by 1 in y.
    assets.Write("meshes/heap.json", R"({ "schema": 1, "kind": "mesh", "name": "Heap",
        "vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [0, 1, 2],
        "blendShapes": [ { "name": "Rise", "deltaVertices": [0, 0, 0, 0, 0, 0, 0, 1, 0] } ] })");
}

TEST(MediaDecoders, BuildReadableTexturesBottomRowFirstSpritesOverThemAndMeshes) {
    TempAssets assets;
    WriteMedia(assets);
    Engine::Runtime runtime;
    std::vector<std::string> problems;
    Assets::AddressableLoader loader(assets.Root(), Assets::Catalog::Read(assets.Root(), problems));
    ASSERT_TRUE(problems.empty());
    std::string error;

    // The cast gives null both for a failed resolve and for an object of another type, so one
    // ASSERT covers the two.
    auto* texture = dynamic_cast<Engine::Texture2D*>(loader.Resolve(Guid(1), error));
    ASSERT_NE(texture, nullptr) << error;
    // The name is the file's stem, not the catalogue address "Picture". The mesh below is named by
    // its own JSON instead.
    EXPECT_EQ(texture->Name(), "picture");
    EXPECT_TRUE(texture->IsReadable());
    ASSERT_EQ(texture->Width(), 2);
    ASSERT_EQ(texture->Height(), 3);
    // Index 0 is in the texture's bottom row, which is the last row of the file.
    EXPECT_EQ(texture->GetPixelData()[0], kBottom);
    // The index is y * width + x: row 2, column 1 gives 2 * 2 + 1 = 5, the last of the six pixels.
    EXPECT_EQ(texture->GetPixelData()[2 * 2 + 1], kTop) << "the file's top row is the texture's last";

    auto* sprite = dynamic_cast<Engine::Sprite*>(loader.Resolve(Guid(2), error));
    ASSERT_NE(sprite, nullptr) << error;
    // Pointer equality: the sprite must share the texture already resolved by GUID, not decode a
    // second one.
    EXPECT_EQ(sprite->Texture(), texture);
    EXPECT_EQ(sprite->Rect().height, 3.0f);
    EXPECT_EQ(sprite->PixelsPerUnit(), 40.0f);

    auto* mesh = dynamic_cast<Engine::Mesh*>(loader.Resolve(Guid(3), error));
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->Name(), "Heap");
    EXPECT_EQ(mesh->VertexCount(), 3);
    ASSERT_EQ(mesh->BlendShapeCount(), 1);
    EXPECT_EQ(mesh->GetBlendShapeName(0), "Rise");

    EXPECT_TRUE(Assets::ValidateContent(assets.Root()).empty());
}

// Three different faults: bytes that are no PNG, valid JSON holding the wrong asset type, and JSON
// cut off in the middle of an array.
TEST(MediaDecoders, BadMediaFilesAreProblemsNamingTheFile) {
    TempAssets assets;
    assets.WriteCatalog({{Guid(1), "Picture", "texture", "pictures/picture.png"},
                         {Guid(2), "NotASprite", "sprite", "sprites/other.json"},
                         {Guid(3), "Heap", "mesh", "meshes/heap.json"}});
    assets.Write("pictures/picture.png", "not a picture");
    assets.Write("sprites/other.json", R"({ "schema": 1, "kind": "asset", "type": "Material", "fields": {} })");
    assets.Write("meshes/heap.json", R"({ "schema": 1, "kind": "mesh", "vertices": [0, 0 )");

    const std::vector<std::string> problems = Assets::ValidateContent(assets.Root());
    std::string all;
    // The messages are joined so that the checks depend neither on their order nor on how many
    // there are.
    for (const std::string& p : problems) all += p + "\n";
    for (const char* expected : {"pictures/picture.png", "sprites/other.json: a sprite entry must hold an asset of type",
                                 "meshes/heap.json"}) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
    }
}

}  // namespace
