#include "tools/pictures/IconBook.h"

#include <cmath>
#include <numbers>

namespace Tools {

using Engine::Color32;
using Engine::Vector2;
using S = Shape2D;

namespace {

constexpr Color32 Rgba(int r, int g, int b, int a = 255) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
            static_cast<std::uint8_t>(a)};
}

constexpr Color32 kClear = Rgba(0, 0, 0, 0);
// The HUD's text colour, so the icons sit with the labels beside them.
constexpr Color32 kInk = Rgba(74, 59, 44);
constexpr Color32 kShadow = Rgba(74, 59, 44, 60);

// Drawing coordinates scaled and turned about `middle`, which lands on the canvas centre,
// so a shape can be drawn upright at full size and placed tilted, shrunk or centred.
class Frame {
public:
    Frame(float scale, float degrees, Vector2 middle = kCentre)
        : m_scale(scale), m_middle(middle), m_cos(std::cos(Radians(degrees))), m_sin(std::sin(Radians(degrees))) {}

    Vector2 operator()(float x, float y) const {
        const Vector2 d = (Vector2(x, y) - m_middle) * m_scale;
        // Clockwise on the canvas, whose y runs down.
        return kCentre + Vector2(m_cos * d.x - m_sin * d.y, m_sin * d.x + m_cos * d.y);
    }
    float operator()(float length) const { return length * m_scale; }

private:
    static constexpr Vector2 kCentre{IconPainter::kSize * 0.5f, IconPainter::kSize * 0.5f};
    static float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

    float m_scale;
    Vector2 m_middle;
    float m_cos;
    float m_sin;
};

IconPainter Coin() {
    const Vector2 face(64, 61);
    IconPainter p;
    // The edge below the face gives the coin its thickness.
    p.Add(S::Circle({64, 67}, 58), Rgba(176, 108, 30), Rgba(112, 66, 20), 3.0f);
    p.Add(S::Circle(face, 58), Rgba(232, 164, 48), Rgba(128, 78, 22), 3.0f);
    // The raised face inside the rim, its groove darker, lit from the upper left.
    p.Add(S::Circle(face, 46), Rgba(250, 204, 84), Rgba(190, 124, 34), 3.0f);
    p.Add(S::Arc(face, 41.5f, 50, 2.5f, 135), Rgba(255, 236, 160));
    p.Add(S::Star(face + Vector2(1.5f, 2.5f), 5, 28, 12).Rounded(2.5f), Rgba(200, 134, 38));
    p.Add(S::Star(face, 5, 28, 12).Rounded(2.5f), Rgba(255, 224, 118));
    // A gleam along the rim and a glint across from it.
    p.Add(S::Arc(face, 52, 32, 5, 140), Rgba(255, 248, 220, 220));
    p.Add(S::Circle({96, 26}, 3), Rgba(255, 248, 220, 200));
    return p;
}

IconPainter Hand() {
    // Drawn upright, the index finger's tip at the top, the other fingers folded into a fist;
    // shrunk to leave room for the outline and the turn a pointing hand has.
    const Frame f(0.88f, -14.0f, {72, 67});
    const S finger = S::Capsule(f(56, 14), f(56, 70), f(12));
    const S fist = S::Polygon({f(49, 77), f(109, 77), f(103, 99), f(55, 99)}).Rounded(f(9));
    const S knuckles = S::Circle(f(78, 66), f(10.5f)) | S::Circle(f(97, 68), f(10)) | S::Circle(f(113, 72), f(8));
    const S thumb = S::Capsule(f(52, 92), f(28, 72), f(11));
    const S cuff = S::Polygon({f(56, 112), f(108, 112), f(108, 126), f(56, 126)}).Rounded(f(3));
    const float line = f(6);
    IconPainter p;
    // Outlined outside the parts: inside a union the distance is too short where the parts
    // meet, and a band there would draw the joins.
    const S hand = finger | fist | knuckles | thumb;
    p.Add(cuff.Rounded(line), kInk);
    p.Add(cuff, Rgba(150, 200, 230));
    p.Add(hand.Rounded(line), kInk);
    p.Add(hand, Rgba(255, 255, 255));
    // The seams between the folded fingers and where the thumb meets the palm.
    for (Vector2 seam : {Vector2(67.5f, 66), Vector2(87.5f, 66), Vector2(105.5f, 70)}) {
        p.Add(S::Capsule(f(seam.x, seam.y), f(seam.x, seam.y + 12), f(2)), kInk);
    }
    p.Add(S::Capsule(f(42, 84), f(56, 92), f(2)), kInk);
    return p;
}

// A phone with a speaker slot and a button, `f` placing it; the switch's two faces share it
// so that the on face, laid over the panel, covers the panel's phone exactly.
void AddPhone(IconPainter& p, const Frame& f, Color32 colour) {
    p.Add(S::Box(f(64, 64), {f(22), f(36)}, f(8)), kClear, colour, f(6));
    p.Add(S::Capsule(f(58, 38), f(70, 38), f(2.5f)), colour);
    p.Add(S::Circle(f(64, 89), f(4)), colour);
}

// The switches' on faces' size; their panels draw them 90 pixels wide on their 140.
constexpr float kSwitchFaceScale = 1.15f;

// The switch on: the phone shaking, short waves each side.
IconPainter Haptic() {
    const Frame f(kSwitchFaceScale, 0.0f);
    IconPainter p;
    AddPhone(p, f, kInk);
    for (float side : {-90.0f, 90.0f}) {
        p.Add(S::Arc({64, 64}, f(36), 30, f(6), side), kInk);
        p.Add(S::Arc({64, 64}, f(50), 26, f(6), side), kInk);
    }
    return p;
}

// A speaker's box and cone, `f` placing it; the sound switch's two faces share it as the
// haptic switch's share their phone.
void AddSpeaker(IconPainter& p, const Frame& f, Color32 colour) {
    p.Add(S::Polygon({f(30, 50), f(46, 50), f(68, 30), f(68, 98), f(46, 78), f(30, 78)}).Rounded(f(3)), colour);
}

// The sound switch on: the speaker with two waves.
IconPainter Sound() {
    const Frame f(kSwitchFaceScale, 0.0f);
    IconPainter p;
    AddSpeaker(p, f, kInk);
    p.Add(S::Arc(f(70, 64), f(16), 36, f(6), -90), kInk);
    p.Add(S::Arc(f(70, 64), f(30), 32, f(6), -90), kInk);
    return p;
}

// A switch's panel, and its face when off: its picture, faded, where the on face's lies.
IconPainter SwitchPanel(void (*addPicture)(IconPainter&, const Frame&, Color32)) {
    IconPainter p;
    p.Add(S::Box({64, 66}, {60, 60}, 26), kShadow);
    p.Add(S::Box({64, 64}, {60, 60}, 26), Rgba(255, 255, 255, 240), Rgba(214, 204, 192), 2.5f);
    addPicture(p, Frame(kSwitchFaceScale * 90.0f / 140.0f, 0.0f), Rgba(184, 174, 164));
    return p;
}

// A white rounded panel with a soft shadow below, tinted by the image that shows it; sliced,
// its corners keep their round at any size (the sprite's border is 44 pixels each side).
IconPainter RoundPanel() {
    IconPainter p;
    p.Add(S::Box({64, 69}, {58, 54}, 34), kShadow);
    p.Add(S::Box({64, 64}, {58, 54}, 34), Rgba(255, 255, 255));
    return p;
}

// The jar's inside, which the sand fills; a band of sand is the part of it below a wavy line
// through `y`, so the layers read as poured rather than cut.
const S kJarInside = S::Box({64, 76}, {27, 36}, 12);

S SandBelow(float y, float wave) {
    return kJarInside & S::Polygon({{20, y + wave}, {42, y - wave}, {64, y + wave * 0.5f}, {86, y - wave},
                                    {108, y + wave}, {108, 124}, {20, 124}});
}

}  // namespace

IconPainter IconBook::AppIcon() {
    IconPainter p;
    // The tile, a warm dusk behind the glass.
    p.Add(S::Box({64, 66}, {60, 60}, 24), kShadow);
    p.Add(S::Box({64, 64}, {60, 60}, 24), Rgba(108, 172, 196), Rgba(66, 120, 148), 3.0f);
    p.Add(S::Circle({96, 34}, 14), Rgba(255, 226, 150, 200));
    // The glass, a lighter inside under the sand, then the layers bottom up as poured.
    p.Add(S::Box({64, 74}, {33, 42}, 16), Rgba(226, 242, 246), kInk, 4.0f);
    p.Add(SandBelow(48, 3), Rgba(96, 176, 160));
    p.Add(SandBelow(66, 4), Rgba(244, 200, 96));
    p.Add(SandBelow(84, 3), Rgba(232, 118, 92));
    p.Add(SandBelow(99, 2), Rgba(150, 98, 168));
    // The rim above the neck and a gleam down the glass's left side.
    p.Add(S::Box({64, 30}, {30, 6}, 5), Rgba(226, 242, 246), kInk, 4.0f);
    p.Add(S::Capsule({42, 50}, {42, 94}, 3.5f), Rgba(255, 255, 255, 190));
    return p;
}

std::vector<Icon> IconBook::All() {
    std::vector<Icon> book;
    book.push_back({"coin", Coin()});
    book.push_back({"hand", Hand()});
    book.push_back({"haptic", Haptic()});
    book.push_back({"haptic_panel", SwitchPanel(AddPhone)});
    book.push_back({"round_panel", RoundPanel()});
    book.push_back({"sound", Sound()});
    book.push_back({"sound_panel", SwitchPanel(AddSpeaker)});
    return book;
}

}  // namespace Tools
