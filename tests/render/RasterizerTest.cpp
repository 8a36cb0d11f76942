/*
 * Draws triangles with Rasterizer into a 32 x 32 RGBA buffer and compares the bytes with values
 * worked out by hand or by a second method. Canvas holds the buffer and the rasterizer aimed at
 * it; tests draw through Raster() and read through At(), which finishes pending work first.
 * Shapes() supplies meshes with their outlines, used both to check coverage and to compare drawing
 * with and without worker threads. Padding after each row holds a marker value, so a write past a
 * row's end shows up.
 */
#include "platform/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Render::RasterTarget;
using Render::RasterTexture;
using Render::Rasterizer;

// Vertices and expected values below are written for 32 (gradient corners at 32, centres at (y +
// 0.5) / 32), so changing this alone breaks them.
constexpr int kSize = 32;
// Bytes past each row's end that nothing may write.
constexpr int kPadding = 16;
constexpr std::uint8_t kSentinel = 0xA5;

// The defaults, opaque white at texture coordinate (0, 0), leave untextured tests with positions
// alone to spell out.
SDL_Vertex V(float x, float y, SDL_Color colour = {255, 255, 255, 255}, float u = 0.0f, float v = 0.0f) {
    return {{x, y}, colour, {u, v}};
}

// A kSize x kSize canvas whose rows are padded with sentinels.
class Canvas {
public:
    // The whole buffer, padding included, starts as sentinels. Clear then has to paint the pixels
    // and step over the padding, so PaddingIntact covers Clear as well as the triangles.
    explicit Canvas(int threads = 0) : m_bytes(static_cast<std::size_t>(Pitch()) * kSize, kSentinel), m_rasterizer(threads) {
        m_rasterizer.Begin({m_bytes.data(), Pitch(), kSize, kSize});
        m_rasterizer.Clear({0, 0, 0, 255});
    }
    // 32 * 4 + 16 = 144 bytes from one row to the next; pixel (3, 3) starts at byte 3 * 144 + 3 *
    // 4 = 444.
    static int Pitch() { return kSize * 4 + kPadding; }
    Rasterizer& Raster() { return m_rasterizer; }
    // What was drawn so far, finished.
    SDL_Color At(int x, int y) {
        // Drawing may still be pending until Finish returns, so the bytes must not be read before
        // it. More can be drawn after a read, as the clipping test does.
        m_rasterizer.Finish();
        const std::uint8_t* p = &m_bytes[static_cast<std::size_t>(y * Pitch() + x * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    bool PaddingIntact() {
        m_rasterizer.Finish();
        for (int y = 0; y < kSize; ++y)
            for (int i = kSize * 4; i < Pitch(); ++i)
                if (m_bytes[static_cast<std::size_t>(y * Pitch() + i)] != kSentinel) return false;
        return true;
    }

private:
    // Declared before the rasterizer, so it is built first and destroyed last: the rasterizer is
    // given a raw pointer into it. Resizing it after Begin would leave that pointer dangling.
    std::vector<std::uint8_t> m_bytes;
    Rasterizer m_rasterizer;
};

// Signed distance-like test of a pixel centre against a convex polygon given clockwise or not.
int SideOfConvex(const std::vector<SDL_FPoint>& polygon, float x, float y) {
    // Returns 1 inside, -1 outside and 0 when undecided. The sign of the summed area tells the
    // winding and flips the cross products to match, so inside is positive either way. For the
    // strip's top edge, (6, 1.5) to (25, 1.5), the centre (15.5, 15.5) gives 19 * 14 = 266,
    // inside; (15.5, 0.5) gives 19 * -1 = -19, outside.
    int inside = 0, outside = 0;
    const std::size_t n = polygon.size();
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_FPoint a = polygon[i], b = polygon[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_FPoint a = polygon[i], b = polygon[(i + 1) % n];
        const double cross = (static_cast<double>(b.x) - a.x) * (y - a.y) - (static_cast<double>(b.y) - a.y) * (x - a.x);
        const double signedCross = area > 0 ? cross : -cross;
        // The cross product is the distance from the edge's line times the edge's length. Within
        // the tolerance neither count rises, so the point can no longer reach n insides.
        if (signedCross > 1e-3) ++inside;
        else if (signedCross < -1e-3) ++outside;
    }
    // One edge with the point clearly beyond it settles the matter for a convex polygon, even if
    // the point is close to another edge's line.
    if (outside > 0) return -1;
    return inside == static_cast<int>(n) ? 1 : 0;  // 0: too near an edge to call
}

// The outline must be exactly the area the triangles fill together, since the coverage test judges
// the triangles by it.
struct Shape {
    const char* name;
    std::vector<SDL_FPoint> outline;  // convex
    std::vector<SDL_Vertex> triangles;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    // Half transparent so that overlap shows: an opaque colour would look the same drawn once or
    // twice. The expected red of 100 comes from this 200 and 128.
    const SDL_Color half{200, 100, 50, 128};
    {
        // A quad cut on its diagonal, one half wound each way.
        const SDL_FPoint a{3.2f, 4.7f}, b{27.6f, 2.1f}, c{29.3f, 26.8f}, d{5.1f, 28.4f};
        // Both halves must be filled, so a triangle may not be dropped for its winding.
        shapes.push_back({"quad", {a, b, c, d},
                          {V(a.x, a.y, half), V(b.x, b.y, half), V(c.x, c.y, half), V(a.x, a.y, half),
                           V(d.x, d.y, half), V(c.x, c.y, half)}});
    }
    {
        // A fan of seven around an off-grid centre.
        Shape fan{"fan", {}, {}};
        const SDL_FPoint centre{15.37f, 16.81f};
        for (int k = 0; k < 7; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / 7.0f + 0.3f;
            fan.outline.push_back({centre.x + 13.0f * std::cos(angle), centre.y + 12.0f * std::sin(angle)});
        }
        for (int k = 0; k < 7; ++k) {
            // The wrap lets the last triangle reuse the first outline point bit for bit. Computing
            // it again a full turn later could round differently and open a crack.
            const SDL_FPoint p = fan.outline[static_cast<std::size_t>(k)], q = fan.outline[static_cast<std::size_t>((k + 1) % 7)];
            fan.triangles.insert(fan.triangles.end(), {V(centre.x, centre.y, half), V(p.x, p.y, half), V(q.x, q.y, half)});
        }
        shapes.push_back(fan);
    }
    {
        // Thin slanted strips, like the wall of a turned vessel seen from the side.
        Shape strip{"strip", {{6.0f, 1.5f}, {25.0f, 1.5f}, {21.0f, 30.5f}, {10.0f, 30.5f}}, {}};
        // Each slice is 1 pixel wide at the top and 11 / 19, about 0.58, at the bottom, so some
        // hold no pixel centre on the lower rows. One slice's t1 and the next one's t0 are the
        // same expression, which keeps their shared edge identical.
        for (int k = 0; k < 19; ++k) {
            const float t0 = static_cast<float>(k) / 19.0f, t1 = static_cast<float>(k + 1) / 19.0f;
            const SDL_FPoint top0{6.0f + 19.0f * t0, 1.5f}, top1{6.0f + 19.0f * t1, 1.5f};
            const SDL_FPoint bottom0{10.0f + 11.0f * t0, 30.5f}, bottom1{10.0f + 11.0f * t1, 30.5f};
            strip.triangles.insert(strip.triangles.end(),
                                   {V(top0.x, top0.y, half), V(top1.x, top1.y, half), V(bottom1.x, bottom1.y, half),
                                    V(top0.x, top0.y, half), V(bottom1.x, bottom1.y, half), V(bottom0.x, bottom0.y, half)});
        }
        shapes.push_back(strip);
    }
    return shapes;
}

// A centre lying on a shared edge must go to just one of its triangles: to neither leaves a hole
// of 0, to both a seam of 150.
TEST(Rasterizer, TrianglesSharingEdgesCoverEachPixelCentreExactlyOnce) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        Canvas canvas;
        canvas.Raster().DrawTriangles(shape.triangles, nullptr, true);
        // Once over black: 200 * 128 / 255 = 100.4; a second pass would give 150.
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const SDL_Color p = canvas.At(x, y);
                const int side = SideOfConvex(shape.outline, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // For a pixel too near the outline to call, this is the sole check: it may be
                // covered or not, but not twice.
                EXPECT_TRUE(p.r == 0 || p.r == 100) << x << "," << y << " r=" << int(p.r);
                if (side > 0) {
                    EXPECT_EQ(p.r, 100) << "inside, not covered: " << x << "," << y;
                } else if (side < 0) {
                    EXPECT_EQ(p.r, 0) << "outside, covered: " << x << "," << y;
                }
            }
        }
        EXPECT_TRUE(canvas.PaddingIntact());
    }
}

TEST(Rasterizer, WorkerThreadsDrawTheSamePictureAsOne) {
    // Every shape and a textured triangle on top, in one go: bands of rows cut through all of them.
    const std::array<std::uint8_t, 16> texels{255, 0, 0, 255, 0, 255, 0, 120, 0, 0, 255, 255, 9, 9, 9, 0};
    // The 8 is the bytes per row: 2 texels of 4 bytes.
    const RasterTexture texture{texels.data(), 8, 2, 2};
    const std::array<SDL_Vertex, 3> textured{V(2, 30, {200, 255, 255, 255}, 0, 1), V(16, 1, {255, 255, 255, 200}, 0.5f, 0),
                                             V(31, 25, {255, 90, 255, 255}, 1, 1)};
    // Nothing is read in between, so all the work can be pending together. The shapes blend over
    // each other, so each pixel must still get its triangles in the order they were submitted. The
    // shapes' vertices are gone when the loop ends, before At calls Finish, so drawing cannot
    // depend on them after DrawTriangles returns.
    const auto draw = [&](Canvas& canvas) {
        for (const Shape& shape : Shapes()) canvas.Raster().DrawTriangles(shape.triangles, nullptr, true);
        canvas.Raster().DrawTriangles(textured, &texture, true);
    };
    Canvas alone(0), shared(3);
    draw(alone);
    draw(shared);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const SDL_Color a = alone.At(x, y), b = shared.At(x, y);
            // Equality is exact: a band starting partway down a triangle must not round
            // differently from a walk from its top.
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
        }
    }
}

TEST(Rasterizer, BlendsSourceOverOrWritesAsIs) {
    struct Case {
        const char* name;
        SDL_Color destination;
        SDL_Color source;
        bool blend;
        SDL_Color expected;
    };
    // With alpha 128 the source weighs 128 / 255 and the destination 127 / 255. Half red over blue
    // gives red 128 and blue 127; in the fourth case alpha is 128 + 128 * 127 / 255 = 191.7,
    // rounded to 192.
    const Case cases[] = {
        {"half red over blue", {0, 0, 255, 255}, {255, 0, 0, 128}, true, {128, 0, 127, 255}},
        {"clear source keeps the destination", {10, 20, 30, 40}, {255, 255, 255, 0}, true, {10, 20, 30, 40}},
        {"opaque source replaces", {10, 20, 30, 40}, {1, 2, 3, 255}, true, {1, 2, 3, 255}},
        {"alpha adds up", {0, 0, 0, 128}, {255, 255, 255, 128}, true, {128, 128, 128, 192}},
        {"no blending writes alpha too", {10, 20, 30, 255}, {1, 2, 3, 7}, false, {1, 2, 3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        // Replaces the opaque black from the constructor, alpha included, which the cases with
        // alpha 40 and 128 rely on.
        canvas.Raster().Clear(c.destination);
        const std::array<SDL_Vertex, 3> triangle{V(-1, -1, c.source), V(40, -1, c.source), V(-1, 40, c.source)};
        canvas.Raster().DrawTriangles(triangle, nullptr, c.blend);
        // The slanted side runs along x + y = 39, and this centre's sum is 7, so the pixel is well
        // inside.
        const SDL_Color p = canvas.At(3, 3);
        EXPECT_EQ(p.r, c.expected.r);
        EXPECT_EQ(p.g, c.expected.g);
        EXPECT_EQ(p.b, c.expected.b);
        EXPECT_EQ(p.a, c.expected.a);
    }
}

TEST(Rasterizer, InterpolatesCornerColoursAcrossTheTriangle) {
    Canvas canvas;
    const std::array<SDL_Vertex, 3> triangle{V(0, 0, {255, 0, 0, 255}), V(32, 0, {0, 255, 0, 255}),
                                             V(0, 32, {0, 0, 255, 255})};
    canvas.Raster().DrawTriangles(triangle, nullptr, false);
    const SDL_Color nearRed = canvas.At(0, 0), nearGreen = canvas.At(30, 0), nearBlue = canvas.At(0, 30);
    // Green weighs x / 32, blue y / 32 and red the rest. The centre (0.5, 0.5) keeps 31 / 32 of
    // red, about 247; (30.5, 0.5) has 30.5 / 32 of green, about 243.
    EXPECT_GT(nearRed.r, 240);
    EXPECT_GT(nearGreen.g, 230);
    EXPECT_GT(nearBlue.b, 230);
    // At (8.5, 8.5) the weights are 1/4 green, 1/4 blue and the rest red.
    const SDL_Color inner = canvas.At(8, 8);
    // Exactly, 8.5 / 32 = 0.266 gives 67.7 for green and blue, and the remaining 0.469 gives 119.5
    // for red.
    EXPECT_NEAR(inner.r, 120, 1);
    EXPECT_NEAR(inner.g, 68, 1);
    EXPECT_NEAR(inner.b, 68, 1);
}

TEST(Rasterizer, ColourThatChangesOnlyDownwardsFillsEachRowInOneColour) {
    // A vertical gradient over the whole canvas, blended and not.
    for (const bool blend : {false, true}) {
        SCOPED_TRACE(blend ? "blended" : "written");
        Canvas canvas;
        // Both ends are opaque, so blending and writing must give the same picture.
        const SDL_Color top{0, 0, 0, 255}, bottom{255, 128, 64, 255};
        const std::array<SDL_Vertex, 6> quad{V(0, 0, top),  V(32, 0, top),     V(32, 32, bottom),
                                             V(0, 0, top),  V(32, 32, bottom), V(0, 32, bottom)};
        canvas.Raster().DrawTriangles(quad, nullptr, blend);
        for (int y = 0; y < kSize; ++y) {
            const SDL_Color first = canvas.At(0, y);
            // The row crosses the diagonal between the two triangles, so both must arrive at
            // exactly the same red for it.
            for (int x = 1; x < kSize; ++x) ASSERT_EQ(canvas.At(x, y).r, first.r) << x << "," << y;
            // Row y's centre lies (y + 0.5) / 32 of the way down.
            EXPECT_NEAR(first.r, 255.0f * (static_cast<float>(y) + 0.5f) / 32.0f, 1.0f) << y;
            EXPECT_NEAR(first.g, 128.0f * (static_cast<float>(y) + 0.5f) / 32.0f, 1.0f) << y;
        }
    }
}

TEST(Rasterizer, SamplesTheNearestTexelTintedAndClampsOutsideCoordinates) {
    // 2x2: row 0 red, green; row 1 blue, clear.
    const std::array<std::uint8_t, 16> texels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 0};
    const RasterTexture texture{texels.data(), 8, 2, 2};
    Canvas canvas;
    const SDL_Color grey{128, 128, 128, 255};
    // The square from (8, 8) to (24, 24) maps v = 0 to its top edge.
    const std::array<SDL_Vertex, 6> quad{V(8, 8, grey, 0, 0),  V(24, 8, grey, 1, 0),  V(24, 24, grey, 1, 1),
                                         V(8, 8, grey, 0, 0),  V(24, 24, grey, 1, 1), V(8, 24, grey, 0, 1)};
    canvas.Raster().DrawTriangles(quad, &texture, false);
    // The centre 10.5 lies 2.5 / 16 = 0.16 across the square, in the first column and row; red 255
    // tinted by 128 gives 128. At 21 the share is 13.5 / 16 = 0.84, the second column.
    EXPECT_EQ(canvas.At(10, 10).r, 128);
    EXPECT_EQ(canvas.At(10, 10).g, 0);
    EXPECT_EQ(canvas.At(21, 10).g, 128);
    EXPECT_EQ(canvas.At(10, 21).b, 128);
    // Blending is off, yet a texel of alpha 0 is skipped: written with the tint, its 9 would leave
    // a red of about 5.
    EXPECT_EQ(canvas.At(21, 21).r, 0) << "a clear texel leaves the canvas as it was";
    EXPECT_EQ(canvas.At(4, 4).r, 0);

    // Coordinates far outside the texture clamp to its edge texels.
    Canvas wide;
    const SDL_Color white{255, 255, 255, 255};
    const std::array<SDL_Vertex, 3> stretched{V(0, 0, white, -3, -3), V(64, 0, white, 5, -3), V(0, 64, white, -3, 5)};
    // Coordinates change by 8 / 64 per pixel, so the first centre has u and v near -2.94.
    // Unclamped, that would index before the start of the texels.
    wide.Raster().DrawTriangles(stretched, &texture, false);
    EXPECT_EQ(wide.At(0, 0).r, 255) << "the top-left texel";
    EXPECT_TRUE(wide.PaddingIntact());
}

TEST(Rasterizer, ClipsToTheCanvasAndIgnoresDegenerateInput) {
    Canvas canvas;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<SDL_Vertex> awkward{
        V(-40, 5), V(-10, 5), V(-20, 30),               // left of it
        V(5, 40), V(20, 50), V(10, 60),                 // below it
        V(5, 5), V(20, 20), V(35, 35),                  // no area
        V(nan, 5), V(10, 5), V(10, 20),                 // not a number
        V(inf, 5), V(10, -inf), V(10, 20),              // infinite
        V(1e30f, 1e30f), V(-1e30f, 1e30f), V(0, -1e30f)  // overflowing
    };
    // All in one call and in opaque white, so a single stray pixel would show. The last triangle
    // does surround the canvas on paper, but coordinates of 1e30 are to be dropped, not drawn.
    canvas.Raster().DrawTriangles(awkward, nullptr, true);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(canvas.At(x, y).r, 0) << x << "," << y;
    // Corners at 1e6 must still be drawn, so any limit on coordinates has to lie above that and
    // below 1e30.
    const std::array<SDL_Vertex, 3> huge{V(-100, -50), V(1e6f, 10), V(16, 1e6f)};
    canvas.Raster().DrawTriangles(huge, nullptr, true);
    EXPECT_EQ(canvas.At(16, 16).r, 255) << "a triangle much larger than the canvas still covers it";
    EXPECT_TRUE(canvas.PaddingIntact());
}

}  // namespace
