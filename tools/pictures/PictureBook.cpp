/*
 * Describes each picture as a stack of shapes, and computes a test image and a colour-grading
 * strip pixel by pixel. A picture function only fills a painter and returns it; pixels appear when
 * the caller runs Paint, where the front-most layer holding a sample colours it. The order of the
 * Add calls therefore decides what hides what, and the first layer's outline colour is also the
 * one that clear pixels carry. The two computed images bypass the painter and flip their rows, so
 * that their vertical axis counts from the bottom.
 */
#include "tools/pictures/PictureBook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Tools {

using Engine::Color32;
using Engine::Vector2;
using S = Shape2D;

namespace {

// Takes ints so the palette can be written as plain numbers. Parts must be 0 to 255, as the casts
// wrap: 256 would become 0.
constexpr Color32 Rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// The palette: soft, a little dusty, like dyed sand.
constexpr Color32 kRose = Rgb(228, 112, 130);
constexpr Color32 kPink = Rgb(242, 166, 178);
constexpr Color32 kBlush = Rgb(250, 214, 218);
constexpr Color32 kButter = Rgb(246, 204, 96);
constexpr Color32 kLemon = Rgb(252, 230, 150);
constexpr Color32 kApricot = Rgb(244, 164, 92);
constexpr Color32 kCoral = Rgb(240, 136, 104);
constexpr Color32 kSage = Rgb(136, 184, 112);
constexpr Color32 kMoss = Rgb(108, 156, 92);
constexpr Color32 kSky = Rgb(150, 200, 230);
constexpr Color32 kLavender = Rgb(178, 152, 218);
constexpr Color32 kCream = Rgb(248, 228, 188);
constexpr Color32 kTerracotta = Rgb(210, 112, 84);
constexpr Color32 kBark = Rgb(166, 116, 80);
// The same values as PicturePainter::kGuideColour, though nothing ties the two together.
constexpr Color32 kCocoa = Rgb(96, 66, 60);
constexpr Color32 kWhite = Rgb(252, 248, 240);

// Since y runs down, angles turn clockwise on the picture: 0 is right, 90 down, -90 up.
// Polar({128, 100}, 48, -90) gives (128, 52).
Vector2 Polar(Vector2 centre, float radius, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// Mirrored left to right about the canvas centre.
float Mirror(float x) { return PictureBook::kSize - x; }

PicturePainter Heart() {
    PicturePainter p;
    p.Add(S::Heart({128, 234}, 190), kRose);
    p.Add(S::Heart({128, 190}, 104), kPink);
    p.Add(S::Ellipse({74, 74}, {20, 11}, -40), kBlush, 0.0f);
    p.Add(S::Circle({100, 64}, 5), kBlush, 0.0f);
    return p;
}

PicturePainter Star() {
    const Vector2 centre(128, 138);
    PicturePainter p;
    // Rounded grows the star as well as softening it: the top tip at y 138 - 112 = 26 ends up near
    // y 20.
    p.Add(S::Star(centre, 5, 112, 48).Rounded(6), kButter);
    p.Add(S::Star(centre, 5, 62, 27).Rounded(4), kLemon, 3.0f);
    p.Add(S::Circle({112, 134}, 6), kCocoa, 0.0f);
    p.Add(S::Circle({144, 134}, 6), kCocoa, 0.0f);
    p.Add(S::Arc({128, 146}, 14, 55, 4), kCocoa, 0.0f);
    p.Add(S::Ellipse({100, 150}, {7, 4}), kCoral, 0.0f);
    p.Add(S::Ellipse({156, 150}, {7, 4}), kCoral, 0.0f);
    return p;
}

PicturePainter Flower() {
    const Vector2 centre(128, 100);
    PicturePainter p;
    p.Add(S::Capsule({128, 130}, {128, 238}, 7), kMoss);
    p.Add(S::Ellipse({96, 200}, {32, 13}, -30), kSage);
    // The vein follows the leaf's long axis: it rises 23 over a run of 40, about 30 degrees, to
    // match the ellipse's turn. Change both together.
    p.Add(S::Capsule({74, 212}, {114, 189}, 1.2f), PicturePainter::Darker(kSage), 0.0f);
    p.Add(S::Ellipse({160, 186}, {32, 13}, 30), kSage);
    p.Add(S::Capsule({142, 175}, {182, 198}, 1.2f), PicturePainter::Darker(kSage), 0.0f);
    // Petals start at the top and step 60 degrees. Each is turned by its own angle, so its long
    // radius points outwards and it spans 8 to 88 pixels from the centre; the disc added next
    // hides the inner ends. An even count keeps the two colours alternating where the ring closes.
    for (int i = 0; i < 6; ++i) {
        const float a = -90.0f + 60.0f * i;
        p.Add(S::Ellipse(Polar(centre, 48, a), {40, 25}, a), i % 2 == 0 ? kPink : kLavender);
    }
    p.Add(S::Circle(centre, 29), kButter);
    p.Add(S::Circle(centre, 4), kApricot, 0.0f);
    // Seven dots at 51.4 degrees, very nearly 360 / 7, close the ring evenly.
    for (int i = 0; i < 7; ++i) p.Add(S::Circle(Polar(centre, 15, 51.4f * i), 3.5f), kApricot, 0.0f);
    return p;
}

PicturePainter Fish() {
    const S body = S::Ellipse({112, 130}, {86, 58});
    PicturePainter p;
    // The tail and fins go in before the body, which covers their bases and leaves no seam.
    p.Add(S::Polygon({{178, 130}, {242, 70}, {226, 130}, {242, 190}}).Rounded(4), kApricot);
    p.Add(S::Polygon({{70, 84}, {118, 48}, {162, 90}}).Rounded(4), kApricot);
    p.Add(S::Polygon({{100, 178}, {126, 206}, {140, 176}}).Rounded(3), kApricot);
    p.Add(body, kCoral);
    // Cutting with the body shrunk by 2 ends the stripe about 2 pixels inside the body's edge, so
    // the outer part of the body's outline stays visible.
    p.Add(S::Capsule({108, 60}, {108, 200}, 10) & body.Rounded(-2), kCream, 3.0f);
    p.Add(S::Capsule({150, 60}, {150, 200}, 9) & body.Rounded(-2), kCream, 3.0f);
    p.Add(S::Arc({46, 130}, 42, 40, 3.5f, -90), PicturePainter::Darker(kCoral), 0.0f);
    p.Add(S::Circle({58, 112}, 13), kWhite, 3.0f);
    p.Add(S::Circle({55, 112}, 6), kCocoa, 0.0f);
    p.Add(S::Circle({53, 109}, 2), kWhite, 0.0f);
    // The bubbles touch nothing else, so the guide draws each as a ring of its own.
    p.Add(S::Circle({30, 58}, 9), kSky, 2.5f);
    p.Add(S::Circle({46, 30}, 6), kSky, 2.5f);
    return p;
}

PicturePainter House() {
    PicturePainter p;
    p.Add(S::Box({128, 233}, {96, 8}, 6), kSage);
    // Added before the roof, which hides the chimney's foot along the slope.
    p.Add(S::Box({182, 62}, {13, 30}, 2), kTerracotta);
    p.Add(S::Box({128, 172}, {78, 60}, 3), kCream);
    p.Add(S::Polygon({{24, 118}, {128, 30}, {232, 118}}).Rounded(4), kTerracotta);
    p.Add(S::Circle({128, 86}, 15), kLemon, 3.0f);
    // One layer for both parts, so a single outline runs round the arch with no line across it.
    // The circle sits at the box's top, 198 - 34 = 164, with the box's half width as its radius.
    p.Add(S::Box({128, 198}, {20, 34}, 2) | S::Circle({128, 164}, 20), kBark);
    p.Add(S::Circle({140, 200}, 3.5f), kButter, 0.0f);
    for (float x : {80.0f, Mirror(80.0f)}) {
        p.Add(S::Box({x, 160}, {18, 18}, 3), kSky);
        const Color32 bar = PicturePainter::Darker(kSky);
        p.Add(S::Capsule({x, 144}, {x, 176}, 1.5f), bar, 0.0f);
        p.Add(S::Capsule({x - 16, 160}, {x + 16, 160}, 1.5f), bar, 0.0f);
    }
    return p;
}

PicturePainter Sun() {
    const Vector2 centre(128, 128);
    PicturePainter p;
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * i;
        // The base corners lie 70 from the centre, under the disc of radius 78 added later, so
        // only the outer part of a ray shows.
        p.Add(S::Polygon({Polar(centre, 70, a - 13), Polar(centre, 118, a), Polar(centre, 70, a + 13)}).Rounded(4),
              i % 2 == 0 ? kApricot : kButter);
    }
    p.Add(S::Circle(centre, 78), kButter);
    p.Add(S::Circle(centre, 60), kLemon, 0.0f);
    p.Add(S::Circle({104, 114}, 8), kCocoa, 0.0f);
    p.Add(S::Circle({152, 114}, 8), kCocoa, 0.0f);
    p.Add(S::Arc({128, 130}, 30, 50, 5), kCocoa, 0.0f);
    p.Add(S::Ellipse({88, 146}, {13, 8}), kCoral, 0.0f);
    p.Add(S::Ellipse({168, 146}, {13, 8}), kCoral, 0.0f);
    return p;
}

PicturePainter Tree() {
    PicturePainter p;
    p.Add(S::Box({128, 236}, {70, 7}, 5), kMoss);
    p.Add(S::Box({128, 190}, {17, 50}, 3) | S::Capsule({128, 190}, {96, 150}, 8), kBark);
    // Joined into one shape so that the outline follows the whole crown; separate layers would
    // draw lines where the circles overlap.
    p.Add(S::Circle({128, 78}, 58) | S::Circle({80, 118}, 44) | S::Circle({176, 118}, 44) |
              S::Circle({128, 134}, 44),
          kSage);
    const Color32 grain = PicturePainter::Darker(kBark);
    p.Add(S::Capsule({122, 190}, {122, 226}, 1.5f), grain, 0.0f);
    p.Add(S::Capsule({136, 200}, {136, 232}, 1.5f), grain, 0.0f);
    for (Vector2 apple : {Vector2(100, 72), Vector2(154, 58), Vector2(66, 124), Vector2(130, 112), Vector2(186, 128),
                          Vector2(110, 150), Vector2(160, 158)}) {
        p.Add(S::Circle(apple, 9), kRose, 2.5f);
        p.Add(S::Circle(apple + Vector2(-3, -3), 2.5f), kBlush, 0.0f);
    }
    return p;
}

PicturePainter Butterfly() {
    PicturePainter p;
    // Offsets and angles are both multiplied by side, so the wings mirror each other: x(50) is 78
    // on the left and 178 on the right.
    for (float side : {-1.0f, 1.0f}) {
        auto x = [side](float offset) { return 128 + side * offset; };
        p.Add(S::Ellipse({x(50), 182}, {42, 32}, side * 25), kPink);
        p.Add(S::Circle({x(56), 188}, 12), kBlush, 2.5f);
        p.Add(S::Ellipse({x(60), 112}, {58, 44}, side * -30), kLavender);
        p.Add(S::Circle({x(70), 102}, 19), kSky, 3.0f);
        p.Add(S::Circle({x(34), 136}, 7), kLemon, 2.5f);
        p.Add(S::Capsule({x(4), 62}, {x(30), 32}, 2), kCocoa, 0.0f);
        p.Add(S::Circle({x(30), 32}, 5), kCocoa, 0.0f);
    }
    // The body and head come last, to cover the inner ends of the wings and the feet of the
    // feelers.
    p.Add(S::Capsule({128, 78}, {128, 210}, 10), Rgb(150, 118, 140));
    p.Add(S::Circle({128, 66}, 13), Rgb(150, 118, 140));
    return p;
}

}  // namespace

// Names become file names, so they must differ from one another.
std::vector<Picture> PictureBook::All() {
    std::vector<Picture> book;
    book.push_back({"heart", Heart()});
    book.push_back({"star", Star()});
    book.push_back({"flower", Flower()});
    book.push_back({"fish", Fish()});
    book.push_back({"house", House()});
    book.push_back({"sun", Sun()});
    book.push_back({"tree", Tree()});
    book.push_back({"butterfly", Butterfly()});
    return book;
}

Engine::ImageData PictureBook::TestPattern() {
    constexpr int kSide = 8;
    Engine::ImageData image{kSide, kSide, {}};
    for (int row = 0; row < kSide; ++row) {  // file rows run from the top
        // Row 0 is y 7. The pixel at row 1, x 1 has y 6 and is (32, 192, 200, 255). The largest
        // product, 32 * 7 = 224, still fits a byte.
        const int y = kSide - 1 - row;
        for (int x = 0; x < kSide; ++x) {
            const bool border = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            image.pixels.push_back({static_cast<std::uint8_t>(32 * x), static_cast<std::uint8_t>(32 * y), 200,
                                    static_cast<std::uint8_t>(border ? 0 : 255)});
        }
    }
    return image;
}

// Needs at least 2 colours, as the steps are divided by colors - 1. With 16 the strip is 256 x 16.
Engine::ImageData PictureBook::WarmGrade(int colors) {
    Engine::ImageData image{colors * colors, colors, {}};
    // Full red comes to 0.06 + 0.98 = 1.04; without the clamp it would round to 265 and wrap to 9.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const float last = static_cast<float>(colors - 1);
    for (int row = 0; row < colors; ++row) {  // file rows run from the top
        const float g = static_cast<float>(colors - 1 - row) / last;
        for (int x = 0; x < colors * colors; ++x) {
            // The remainder is red within a slice and the whole quotient picks the blue slice.
            // With 16 colours, x 37 is red 5 of 15 in slice 2.
            const float r = static_cast<float>(x % colors) / last, b = static_cast<float>(x / colors) / last;
            // Black becomes (15, 5, 0) and white (255, 247, 199).
            image.pixels.push_back({byte(0.06f + r * 0.98f), byte(0.02f + g * 0.95f), byte(b * 0.78f), 255});
        }
    }
    return image;
}

}  // namespace Tools
