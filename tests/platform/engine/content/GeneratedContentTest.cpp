// The generated meshes, pictures and icons under assets/ (written by tools/, committed): they
// load, have the blend shapes the game drives, fill to the heights their weights promise, the
// pictures are opaque shapes on a clear ground, and the icons have soft edges that filter
// cleanly and read where the HUD shows them.
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Mesh;
using Engine::Vector3;

fs::path Assets() { return fs::path(SANDART_TEST_SOURCE_DIR).parent_path() / "assets"; }

std::unique_ptr<Engine::Texture2D> LoadIcon(const std::string& name) {
    std::string error;
    std::unique_ptr<Engine::Texture2D> icon = Engine::Texture2D::LoadFromFile(Assets() / "ui" / (name + ".png"), error);
    EXPECT_TRUE(icon) << error;
    return icon;
}

float Luma(Engine::Color32 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

std::unique_ptr<Mesh> LoadMesh(const std::string& file) {
    std::string error;
    std::unique_ptr<Mesh> mesh = Mesh::Load(Assets() / "meshes" / file, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Deforms meshes the way the game shows them.
class Baker {
public:
    Baker() : m_renderer(Engine::GameObject::Create("Sand")->AddComponent<Engine::SkinnedMeshRenderer>()) {}

    // Weights by shape; missing ones are 0, a single 100 means every shape full.
    std::unique_ptr<Mesh> Bake(Mesh& mesh, std::vector<float> weights) {
        if (weights == std::vector<float>{100}) weights.assign(static_cast<std::size_t>(mesh.BlendShapeCount()), 100);
        weights.resize(static_cast<std::size_t>(mesh.BlendShapeCount()), 0);
        m_renderer->SetSharedMesh(&mesh);
        for (int i = 0; i < mesh.BlendShapeCount(); ++i) m_renderer->SetBlendShapeWeight(i, weights[i]);
        auto baked = std::make_unique<Mesh>();
        m_renderer->BakeMesh(*baked);
        return baked;
    }

private:
    Engine::Runtime m_runtime;
    Engine::SkinnedMeshRenderer* m_renderer;
};

float Radius(Vector3 v) { return std::hypot(v.x, v.z); }

TEST(GeneratedContent, EveryMeshLoadsWithItsBlendShapesAndFacesTheWayItsNormalsPoint) {
    const struct {
        const char* file;
        int shapes;
    } meshes[] = {{"vessel.json", 0},           {"sand_fill_4.json", 4},      {"sand_fill_8.json", 8},
                  {"backsand_layer_0.json", 4}, {"backsand_layer_1.json", 4}, {"backsand_layer_2.json", 4},
                  {"backsand_layer_3.json", 4}, {"hill.json", 1},             {"stick.json", 0},
                  {"picture_quad.json", 0},     {"sand_layers_45_100_0.json", 4}, {"sand_layers_45_100_1.json", 4},
                  {"sand_layers_30_60_100_0.json", 4}, {"sand_layers_30_60_100_1.json", 4},
                  {"sand_layers_30_60_100_2.json", 4}, {"sand_drain.json", 8}};
    Baker baker;
    for (const auto& m : meshes) {
        SCOPED_TRACE(m.file);
        std::unique_ptr<Mesh> mesh = LoadMesh(m.file);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->BlendShapeCount(), m.shapes);
        ASSERT_GT(mesh->Triangles().size(), 0u);
        ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        // Full, every stage shows; a triangle's winding must agree with its vertices' normals
        // or culling shows the inside.
        const std::unique_ptr<Mesh> full = baker.Bake(*mesh, {100});
        const std::vector<int> triangles = full->Triangles();
        const auto& v = full->Vertices();
        const auto& n = full->Normals();
        int backwards = 0;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
            if (face.Magnitude() > 1e-7f && Vector3::Dot(face, n[a] + n[b] + n[c]) <= 0) ++backwards;
        }
        EXPECT_EQ(backwards, 0);
    }
}

TEST(GeneratedContent, SandFillWeightsPutAFlatTopAtTheirShareOfTheInnerHeight) {
    const struct {
        const char* file;
        std::vector<float> weights;
        float share;  // of the inner height
    } cases[] = {{"sand_fill_4.json", {100, 100, 40, 0}, 2.4f / 4},
                 {"sand_fill_4.json", {100, 100, 100, 100}, 1.0f},
                 {"sand_fill_8.json", {100, 100, 100, 100, 100, 50}, 5.5f / 8},
                 {"sand_fill_8.json", {20}, 0.2f / 8},
                 // The heap: its first half fills, its second half holds.
                 {"sand_drain.json", {100, 100, 50, 0, 100, 100, 100, 100}, 2.5f / 4},
                 {"sand_drain.json", {100, 100, 100, 100, 0, 30}, 1.0f}};
    Baker baker;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.share));
        std::unique_ptr<Mesh> mesh = LoadMesh(c.file);
        ASSERT_TRUE(mesh);
        const Engine::Bounds empty = baker.Bake(*mesh, {})->Bounds();
        EXPECT_NEAR(empty.Min().y, empty.Max().y, 1e-4f) << "empty, the sand is a flat disc on the floor";
        const std::unique_ptr<Mesh> full = baker.Bake(*mesh, {100});
        const float floor = empty.Min().y, height = full->Bounds().Max().y - floor;

        const std::unique_ptr<Mesh> part = baker.Bake(*mesh, c.weights);
        const float top = part->Bounds().Max().y;
        EXPECT_NEAR(top, floor + c.share * height, 2e-3f * height);
        // Flat: the middle of the top is as high as its edge; the edge meets the wall where
        // the full column's side passes that height.
        float middle = floor, edge = 0, wall = 0, nearest = height;
        for (const Vector3& p : part->Vertices()) {
            if (Radius(p) < 1e-4f) middle = std::max(middle, p.y);
            if (std::abs(p.y - top) < 1e-4f) edge = std::max(edge, Radius(p));
        }
        for (const Vector3& p : full->Vertices()) {
            if (std::abs(p.y - top) < nearest && Radius(p) > 1e-4f) nearest = std::abs(p.y - top), wall = Radius(p);
        }
        EXPECT_NEAR(middle, top, 1e-4f);
        EXPECT_NEAR(edge, wall, 0.02f);
    }
}

// Only one layer of a layered body shows at a time, so each layer's mesh carries the layers
// below it, full and each in its own submesh (its own colour), under its own rising band.
TEST(GeneratedContent, EachLayerStandsOnTheFullLayersBelowItInTheirOwnSubmeshes) {
    Baker baker;
    std::unique_ptr<Mesh> column = LoadMesh("sand_fill_4.json");
    ASSERT_TRUE(column);
    const float floor = baker.Bake(*column, {})->Bounds().Min().y;
    const float height = baker.Bake(*column, {100})->Bounds().Max().y - floor;
    const struct {
        const char* set;
        std::vector<float> tops;
    } sets[] = {{"backsand_layer", {0.25f, 0.5f, 0.75f, 1.0f}},
                {"sand_layers_45_100", {0.45f, 1.0f}},
                {"sand_layers_30_60_100", {0.3f, 0.6f, 1.0f}}};
    for (const auto& set : sets) {
        for (std::size_t i = 0; i < set.tops.size(); ++i) {
            SCOPED_TRACE(std::string(set.set) + " layer " + std::to_string(i));
            std::unique_ptr<Mesh> layer = LoadMesh(std::string(set.set) + "_" + std::to_string(i) + ".json");
            ASSERT_TRUE(layer);
            ASSERT_EQ(layer->SubMeshCount(), static_cast<int>(i) + 1);
            const float below = i == 0 ? 0.0f : set.tops[i - 1];
            const float band = set.tops[i] - below;
            const std::unique_ptr<Mesh> emptied = baker.Bake(*layer, {});
            const Engine::Bounds empty = emptied->Bounds();
            EXPECT_NEAR(empty.Min().y, floor, 1e-3f) << "the sand stands on the floor";
            EXPECT_NEAR(empty.Max().y, floor + height * below, 1e-3f) << "empty, the layers below are full";
            EXPECT_NEAR(baker.Bake(*layer, {100, 50})->Bounds().Max().y, floor + height * (below + band * 1.5f / 4), 1e-3f);
            EXPECT_NEAR(baker.Bake(*layer, {100})->Bounds().Max().y, floor + height * set.tops[i], 1e-3f);
            // Each layer below fills its own band, whatever the weights.
            for (std::size_t k = 0; k <= i; ++k) {
                float low = height * 10, high = -height;
                for (int index : emptied->GetTriangles(static_cast<int>(k))) {
                    low = std::min(low, emptied->Vertices()[index].y);
                    high = std::max(high, emptied->Vertices()[index].y);
                }
                const float start = k == 0 ? 0.0f : set.tops[k - 1];
                const float end = k == i ? below : set.tops[k];
                EXPECT_NEAR(low, k == 0 ? floor : floor + height * start, 1e-3f) << "submesh " << k;
                EXPECT_NEAR(high, floor + height * end, 1e-3f) << "submesh " << k;
            }
        }
    }
}

TEST(GeneratedContent, PicturesAreOpaqueShapesOnAClearGround) {
    for (const char* name : {"heart", "star", "flower", "fish", "house", "sun", "tree", "butterfly"}) {
        SCOPED_TRACE(name);
        std::string error;
        std::unique_ptr<Engine::Texture2D> picture =
            Engine::Texture2D::LoadFromFile(Assets() / "pictures" / (std::string(name) + ".png"), error);
        ASSERT_TRUE(picture) << error;
        ASSERT_EQ(picture->Width(), 256);
        ASSERT_EQ(picture->Height(), 256);
        for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) {
            EXPECT_EQ(picture->GetPixelData()[y * 256 + x].a, 0) << x << ", " << y;
        }
        const auto pixels = picture->GetPixelData();
        const auto inside = std::count_if(pixels.begin(), pixels.end(), [](Engine::Color32 p) { return p.a > 0; });
        EXPECT_GE(inside, 256 * 256 / 5);
    }
}

// The guide under a blank picture: a bold dark line over the picture's edge, its inside
// faintly tinted, clear away from it.
TEST(GeneratedContent, EachPicturesGuideOutlinesItsEdgeBoldlyAndTintsItsInsideFaintly) {
    for (const char* name : {"heart", "star", "flower", "fish", "house", "sun", "tree", "butterfly"}) {
        SCOPED_TRACE(name);
        std::string error;
        const fs::path folder = Assets() / "pictures";
        std::unique_ptr<Engine::Texture2D> picture =
            Engine::Texture2D::LoadFromFile(folder / (std::string(name) + ".png"), error);
        std::unique_ptr<Engine::Texture2D> guide =
            Engine::Texture2D::LoadFromFile(folder / (std::string(name) + "_guide.png"), error);
        ASSERT_TRUE(picture && guide) << error;
        ASSERT_EQ(guide->Width(), picture->Width());
        ASSERT_EQ(guide->Height(), picture->Height());
        const int size = picture->Width();
        const auto shape = picture->GetPixelData();
        const auto line = guide->GetPixelData();
        auto inside = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < size && y < size && shape[static_cast<std::size_t>(y) * size + x].a > 0;
        };
        int edge = 0, edgeDrawn = 0, deep = 0, deepFaint = 0, far = 0, farClear = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Engine::Color32 g = line[static_cast<std::size_t>(y) * size + x];
                // Whether every pixel within `r` (a square) is on the same side as this one.
                auto same = [&](int r) {
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx)
                            if (inside(x + dx, y + dy) != inside(x, y)) return false;
                    return true;
                };
                if (inside(x, y) && !same(1)) {
                    ++edge;
                    edgeDrawn += g.a >= 200 && Luma(g) < 100.0f;
                } else if (x % 3 == 0 && y % 3 == 0 && same(8)) {  // a sample is enough away from the edge
                    if (inside(x, y)) {
                        ++deep;
                        deepFaint += g.a > 0 && g.a < 80;
                    } else {
                        ++far;
                        farClear += g.a == 0;
                    }
                }
            }
        }
        ASSERT_GT(edge, 200);
        EXPECT_GE(edgeDrawn, edge * 95 / 100);
        EXPECT_EQ(deepFaint, deep);
        EXPECT_EQ(farClear, far);
    }
}

constexpr int kIconSize = 128;

TEST(GeneratedContent, IconsFadeAtTheirEdgesAndFilterWithoutADarkFringe) {
    for (const char* name : {"coin", "hand", "haptic", "haptic_panel", "sound", "sound_panel"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Engine::Texture2D> icon = LoadIcon(name);
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->Width(), kIconSize);
        ASSERT_EQ(icon->Height(), kIconSize);
        const auto pixels = icon->GetPixelData();
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * kIconSize + x]; };
        for (auto [x, y] : {std::pair{0, 0}, {kIconSize - 1, 0}, {0, kIconSize - 1}, {kIconSize - 1, kIconSize - 1}}) {
            EXPECT_EQ(at(x, y).a, 0) << x << ", " << y;
        }
        const auto solid = std::count_if(pixels.begin(), pixels.end(), [](Engine::Color32 p) { return p.a >= 224; });
        const auto soft =
            std::count_if(pixels.begin(), pixels.end(), [](Engine::Color32 p) { return p.a > 0 && p.a < 255; });
        EXPECT_GE(solid, kIconSize * kIconSize / 10);
        EXPECT_GE(soft, 150) << "edges fade rather than step";
        // A filter blends a clear pixel's colour into its drawn neighbour's; any other colour
        // there (black, say) would ring the icon with a fringe.
        int fringe = 0;
        for (int y = 1; y + 1 < kIconSize; ++y) {
            for (int x = 1; x + 1 < kIconSize; ++x) {
                const Engine::Color32 clear = at(x, y);
                if (clear.a != 0) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const Engine::Color32 drawn = at(x + dx, y + dy);
                    if (drawn.a < 128) continue;
                    const int apart = std::max({std::abs(clear.r - drawn.r), std::abs(clear.g - drawn.g),
                                                std::abs(clear.b - drawn.b)});
                    if (apart > 48) ++fringe;
                }
            }
        }
        EXPECT_EQ(fringe, 0);
    }
}

TEST(GeneratedContent, TutorialHandIsLightInsideADarkOutline) {
    // It shows over pale backgrounds and over sand, so it needs both.
    const std::unique_ptr<Engine::Texture2D> hand = LoadIcon("hand");
    ASSERT_TRUE(hand);
    int opaque = 0, light = 0, dark = 0;
    for (Engine::Color32 p : hand->GetPixelData()) {
        if (p.a < 255) continue;
        ++opaque;
        light += Luma(p) > 230.0f;
        dark += Luma(p) < 100.0f;
    }
    EXPECT_GE(light, opaque / 3);
    EXPECT_GE(dark, opaque / 6);
}

TEST(GeneratedContent, ASwitchsOnFaceCoversTheFadedPictureOnItsPanel) {
    // The on face is drawn over the middle 90 of the panel's 140 HUD pixels; wherever the
    // panel shows its faded picture, the on face must cover it, or the switch shows two.
    for (const std::string name : {"haptic", "sound"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Engine::Texture2D> panel = LoadIcon(name + "_panel");
        const std::unique_ptr<Engine::Texture2D> on = LoadIcon(name);
        ASSERT_TRUE(panel && on);
        constexpr float kPanel = 140.0f, kOn = 90.0f;
        // A panel pixel's column or row on the on face, through their places on the HUD.
        auto onFace = [&](int i) {
            const float hud = (i + 0.5f) * kPanel / kIconSize - (kPanel - kOn) / 2;
            return static_cast<int>(std::floor(hud * kIconSize / kOn));
        };
        int picture = 0, covered = 0;
        for (int y = 0; y < kIconSize; ++y) {
            for (int x = 0; x < kIconSize; ++x) {
                const Engine::Color32 p = panel->GetPixelData()[static_cast<std::size_t>(y) * kIconSize + x];
                const int u = onFace(x), v = onFace(y);
                if (u < 0 || v < 0 || u >= kIconSize || v >= kIconSize) continue;  // the panel's own border
                if (p.a < 255 || Luma(p) > 200.0f) continue;
                ++picture;
                covered += on->GetPixelData()[static_cast<std::size_t>(v) * kIconSize + u].a >= 128;
            }
        }
        ASSERT_GE(picture, 200) << "the panel shows its picture";
        EXPECT_GE(covered, picture * 95 / 100);
    }
}

TEST(GeneratedContent, TestPatternGivesEachPixelsPlaceFromTheLowerLeft) {
    std::string error;
    std::unique_ptr<Engine::Texture2D> pattern = Engine::Texture2D::LoadFromFile(Assets() / "pictures" / "test_8x8.png", error);
    ASSERT_TRUE(pattern) << error;
    ASSERT_EQ(pattern->Width(), 8);
    ASSERT_EQ(pattern->Height(), 8);
    const auto pixels = pattern->GetPixelData();
    EXPECT_EQ(pixels[0], Engine::Color32(0, 0, 200, 0)) << "the border is clear";
    EXPECT_EQ(pixels[1 * 8 + 1], Engine::Color32(32, 32, 200, 255));
    EXPECT_EQ(pixels[1 * 8 + 6], Engine::Color32(192, 32, 200, 255));
    EXPECT_EQ(pixels[6 * 8 + 1], Engine::Color32(32, 192, 200, 255));
}

}  // namespace
