#include "tools/meshes/SandMeshes.h"

#include "tools/meshes/Lathe.h"

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace Tools {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kInnerCorner = 0.05f;  // radius of the rounded inner floor edge
constexpr float kOuterCorner = 0.08f;  // radius of the rounded outer bottom edge

// The wall without the floor rounding: widest at 40 % of the height, narrower at the mouth.
float BodyRadius(float y) {
    const float t = (y - SandMeshes::kFloor) / (SandMeshes::kRim - SandMeshes::kFloor);
    return 0.5f + 0.3f * t - 0.375f * t * t;
}

// Where the rounded inner floor edge is centred (radius).
float InnerCornerCentre() { return BodyRadius(SandMeshes::kFloor + kInnerCorner) - kInnerCorner; }

Vector2 Arc(Vector2 centre, float radius, float degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * static_cast<float>(std::cos(a)), centre.y + radius * static_cast<float>(std::sin(a))};
}

}  // namespace

float SandMeshes::InnerRadius(float y) {
    const float above = y - kFloor;
    if (above >= kInnerCorner) return BodyRadius(y);
    const float down = kInnerCorner - std::max(above, 0.0f);
    return InnerCornerCentre() + std::sqrt(kInnerCorner * kInnerCorner - down * down);
}

std::unique_ptr<Engine::Mesh> SandMeshes::Vessel() {
    // One smooth walk: bottom centre, out under the base, up the outside, over the lip, down
    // the inside and across the inner floor to the axis.
    // The flat base and inner floor are cut into rings: the renderer sorts see-through
    // triangles by their nearest corner, and one long wedge from the axis to the rim would
    // sort in front of the sand standing on it.
    constexpr int kFloorRings = 5;
    const Vector2 outerCorner(BodyRadius(kOuterCorner) + kThickness - kOuterCorner, kOuterCorner);
    std::vector<Vector2> profile;
    for (int i = 0; i < kFloorRings; ++i) profile.emplace_back(outerCorner.x * i / kFloorRings, 0.0f);
    for (int i = 0; i <= 4; ++i) profile.push_back(Arc(outerCorner, kOuterCorner, -90.0f + 22.5f * i));
    constexpr int kWallSteps = 10;
    for (int i = 1; i <= kWallSteps; ++i) {
        const float y = kOuterCorner + (kRim - kOuterCorner) * i / kWallSteps;
        profile.emplace_back(BodyRadius(y) + kThickness, y);
    }
    const Vector2 lip(BodyRadius(kRim) + kThickness * 0.5f, kRim);
    for (int i = 1; i <= 6; ++i) profile.push_back(Arc(lip, kThickness * 0.5f, 30.0f * i));
    const float innerWallBottom = kFloor + kInnerCorner;
    for (int i = 1; i <= kWallSteps; ++i) {
        const float y = kRim - (kRim - innerWallBottom) * i / kWallSteps;
        profile.emplace_back(BodyRadius(y), y);
    }
    const Vector2 innerCorner(InnerCornerCentre(), innerWallBottom);
    for (int i = 1; i <= 3; ++i) profile.push_back(Arc(innerCorner, kInnerCorner, -30.0f * i));
    for (int i = kFloorRings - 1; i >= 0; --i) profile.emplace_back(innerCorner.x * i / kFloorRings, kFloor);

    LatheStrip strip;
    for (const Vector2& p : profile) strip.push_back({.position = p});
    Lathe::SetSmoothNormals(strip);
    Lathe::SetArcLengthRows(strip);
    Lathe lathe(48);
    lathe.AddStrip(std::move(strip));
    return lathe.Build("Vessel", {});
}

namespace {

// A point on the sand's outline at `fraction` of the inner height, just inside the wall.
Vector2 SandOutline(float fraction) {
    const float y = SandMeshes::kFloor + (SandMeshes::kRim - SandMeshes::kFloor) * fraction;
    return {SandMeshes::InnerRadius(y) - SandMeshes::kSandGap, y};
}

// The floor disc under a body whose lowest band starts at `bandStart`: nothing moves it.
LatheStrip FloorDisc(float bandStart, std::size_t shapes) {
    const Vector2 bottom = SandOutline(bandStart);
    const std::vector<Vector2> still(shapes);
    return {{.position = {0.0f, bottom.y}, .normal = {0.0f, -1.0f}, .v = 0.0f, .deltas = still},
            {.position = bottom, .normal = {0.0f, -1.0f}, .v = 0.0f, .deltas = still}};
}

// Rings up the side of a band that stays full, per inner height.
constexpr int kStillRings = 16;

// The side of a band that stays full whatever the weights.
LatheStrip StillSide(float bandStart, float bandEnd, std::size_t shapes) {
    const int steps = std::max(1, static_cast<int>(std::ceil((bandEnd - bandStart) * kStillRings - 1e-4f)));
    LatheStrip side;
    for (int g = 0; g <= steps; ++g) {
        const float t = static_cast<float>(g) / static_cast<float>(steps);
        side.push_back({.position = SandOutline(bandStart + (bandEnd - bandStart) * t),
                        .v = t,
                        .deltas = std::vector<Vector2>(shapes)});
    }
    Lathe::SetSmoothNormals(side);
    return side;
}

// A band whose flat top rises from its bottom to its top through `stages` blend shapes: ring
// g rides on the top through every earlier stage, then takes its own place during its stage;
// after that it stays put. Adds the side and the top to `lathe` in `submesh`.
void AddRisingBand(Lathe& lathe, float bandStart, float bandEnd, int stages, int ringsPerStage, int submesh) {
    const int levels = stages * ringsPerStage;
    auto level = [&](int g) {
        return SandOutline(bandStart + (bandEnd - bandStart) * static_cast<float>(g) / static_cast<float>(levels));
    };
    const auto shapes = static_cast<std::size_t>(stages);
    auto ringDeltas = [&](int g) {
        std::vector<Vector2> deltas(shapes);
        if (g == 0) return deltas;
        const int stage = (g - 1) / ringsPerStage;
        for (int k = 0; k < stage; ++k) deltas[k] = level((k + 1) * ringsPerStage) - level(k * ringsPerStage);
        deltas[stage] = level(g) - level(stage * ringsPerStage);
        return deltas;
    };
    const Vector2 bottom = level(0);
    const Vector2 centre(0.0f, bottom.y);

    LatheStrip side;
    for (int g = 0; g <= levels; ++g) side.push_back({.position = level(g), .v = static_cast<float>(g) / levels});
    Lathe::SetSmoothNormals(side);  // from the full outline, which is what shows
    for (int g = 0; g <= levels; ++g) {
        side[g].position = bottom;
        side[g].deltas = ringDeltas(g);
    }

    std::vector<Vector2> lift = ringDeltas(levels);
    LatheStrip top{{.position = bottom, .normal = {0.0f, 1.0f}, .v = 1.0f, .deltas = lift}};
    for (Vector2& d : lift) d.x = 0.0f;  // the centre stays on the axis
    top.push_back({.position = centre, .normal = {0.0f, 1.0f}, .v = 1.0f, .deltas = lift});

    lathe.AddStrip(std::move(side), submesh);
    lathe.AddStrip(std::move(top), submesh);
}

std::vector<std::string> FillNames(int stages) {
    std::vector<std::string> names;
    for (int k = 0; k < stages; ++k) names.push_back("Fill" + std::to_string(k));
    return names;
}

constexpr int kSandColumns = 32;

}  // namespace

std::unique_ptr<Engine::Mesh> SandMeshes::SandBody(const std::string& name, float bandStart, float bandEnd,
                                                   int stages, int ringsPerStage) {
    Lathe lathe(kSandColumns);
    lathe.AddStrip(FloorDisc(bandStart, static_cast<std::size_t>(stages)));
    AddRisingBand(lathe, bandStart, bandEnd, stages, ringsPerStage, 0);
    return lathe.Build(name, FillNames(stages));
}

std::unique_ptr<Engine::Mesh> SandMeshes::LayeredSand(const std::string& name, const std::vector<float>& tops,
                                                      int layer, int stages, int ringsPerStage) {
    const auto shapes = static_cast<std::size_t>(stages);
    Lathe lathe(kSandColumns);
    lathe.AddStrip(FloorDisc(0.0f, shapes), 0);
    float below = 0.0f;
    for (int k = 0; k < layer; ++k) {
        lathe.AddStrip(StillSide(below, tops[k], shapes), k);
        below = tops[k];
    }
    // Its floor is the top of the layers below, so it has none of its own.
    AddRisingBand(lathe, below, tops[layer], stages, ringsPerStage, layer);
    return lathe.Build(name, FillNames(stages));
}

std::unique_ptr<Engine::Mesh> SandMeshes::DrainingSand(const std::string& name) {
    constexpr int kFilling = 4;
    std::unique_ptr<Engine::Mesh> mesh = SandBody(name, 0.0f, 1.0f, kFilling, 4);
    const std::vector<Vector3> still(static_cast<std::size_t>(mesh->VertexCount()));
    for (int k = 0; k < kFilling; ++k) mesh->AddBlendShapeFrame("Hold" + std::to_string(k), 100.0f, still, {});
    return mesh;
}

std::unique_ptr<Engine::Mesh> SandMeshes::Hill() {
    constexpr float kRadius = 0.3f;
    constexpr float kHeight = 0.2f;  // at weight 100
    constexpr float kLow = 0.15f;    // the base shape's share of that height
    constexpr int kRings = 12;
    // A raised cosine: flat where it meets the sand, round on top.
    auto height = [](float r) { return kHeight * 0.5f * (1.0f + std::cos(std::numbers::pi_v<float> * r / kRadius)); };
    auto slope = [](float r) {
        return -kHeight * 0.5f * std::numbers::pi_v<float> / kRadius * std::sin(std::numbers::pi_v<float> * r / kRadius);
    };
    auto normal = [&](float r, float share) { return Vector2(-slope(r) * share, 1.0f).Normalized(); };

    LatheStrip strip;  // from the rim in to the top, so the front faces up
    for (int i = kRings; i >= 0; --i) {
        const float r = kRadius * static_cast<float>(i) / kRings;
        const Vector2 low = normal(r, kLow);
        strip.push_back({.position = {r, height(r) * kLow},
                         .normal = low,
                         .v = 1.0f - r / kRadius,
                         .deltas = {{0.0f, height(r) * (1.0f - kLow)}},
                         .deltaNormals = {normal(r, 1.0f) - low}});
    }
    Lathe lathe(24);
    lathe.AddStrip(std::move(strip));
    return lathe.Build("Hill", {"Swell"});
}

std::unique_ptr<Engine::Mesh> SandMeshes::Stick() {
    constexpr float kRadius = 0.025f;
    constexpr float kTip = 0.06f;  // length of the point
    constexpr float kLength = 1.5f;
    const Vector2 cone = Vector2(kTip, -kRadius).Normalized();
    Lathe lathe(12);
    lathe.AddStrip({{.position = {0.0f, 0.0f}, .normal = cone, .v = 0.0f},
                    {.position = {kRadius, kTip}, .normal = cone, .v = kTip / kLength}});
    lathe.AddStrip({{.position = {kRadius, kTip}, .normal = {1.0f, 0.0f}, .v = kTip / kLength},
                    {.position = {kRadius, kLength}, .normal = {1.0f, 0.0f}, .v = 1.0f}});
    lathe.AddStrip({{.position = {kRadius, kLength}, .normal = {0.0f, 1.0f}, .v = 1.0f},
                    {.position = {0.0f, kLength}, .normal = {0.0f, 1.0f}, .v = 1.0f}});
    return lathe.Build("Stick", {});
}

std::unique_ptr<Engine::Mesh> SandMeshes::PictureQuad() {
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetName("PictureQuad");
    mesh->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0.0f, 0.0f, -1.0f)));
    mesh->SetUV(std::vector<Vector2>{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});  // clockwise seen from -z
    return mesh;
}

std::unique_ptr<Engine::Mesh> SandMeshes::Reed() {
    constexpr int kLevels = 6;
    constexpr float kWidth = 0.07f;  // at the root
    constexpr float kLean = 0.12f;   // the tip's offset along +x
    const Engine::Color root(0.45f, 0.52f, 0.28f, 1.0f), tip(0.86f, 0.80f, 0.50f, 1.0f);
    std::vector<Vector3> vertices;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector4> sway;
    for (int i = 0; i <= kLevels; ++i) {
        const float y = static_cast<float>(i) / kLevels;
        // The stem bends and sways from its root, most near the tip.
        const float bend = y * y;
        const float half = 0.5f * kWidth * (1.0f - y);
        for (const float side : {-half, half}) {
            vertices.push_back({kLean * bend + side, y, 0.0f});
            colors.push_back(Engine::Color(root.r + (tip.r - root.r) * y, root.g + (tip.g - root.g) * y,
                                           root.b + (tip.b - root.b) * y, 1.0f));
            sway.push_back({bend, 0.0f, 0.0f, 0.0f});
        }
    }
    std::vector<int> triangles;
    for (int i = 0; i < kLevels; ++i) {
        const int l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        for (const int v : {l0, l1, r1, l0, r1, r0}) triangles.push_back(v);  // clockwise seen from -z
    }
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetName("Reed");
    mesh->SetVertices(vertices);
    mesh->SetNormals(std::vector<Vector3>(vertices.size(), Vector3(0.0f, 0.0f, -1.0f)));
    mesh->SetColors(colors);
    mesh->SetUVs(3, std::span<const Engine::Vector4>(sway));
    mesh->SetTriangles(triangles);
    return mesh;
}

}  // namespace Tools
