/*
 * Easing curves are compared with known values, one sample point per curve, and then at and beyond
 * both ends. Both tests walk the same table, so a curve added to it is covered by both.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using Tween::Ease;

// One curve and the value it must have at t. For example, OutQuad at 0.3 is 1 - 0.7 * 0.7 = 0.51.
struct Spot {
    Ease ease;
    const char* name;
    double t;
    double expected;  // from the textbook formula of the curve, not from tweeny
};

// Points picked so that no two curves share a value there: a swapped mapping shows.
constexpr Spot kSpots[] = {
    {Ease::Linear, "Linear", 0.3, 0.3},
    {Ease::InSine, "InSine", 0.3, 0.1089935},
    {Ease::OutSine, "OutSine", 0.3, 0.4539905},
    {Ease::InOutSine, "InOutSine", 0.3, 0.2061074},
    {Ease::InQuad, "InQuad", 0.5, 0.25},
    {Ease::OutQuad, "OutQuad", 0.3, 0.51},
    {Ease::InOutQuad, "InOutQuad", 0.3, 0.18},
    {Ease::InCubic, "InCubic", 0.3, 0.027},
    {Ease::OutCubic, "OutCubic", 0.3, 0.657},
    {Ease::InOutCubic, "InOutCubic", 0.3, 0.108},
    {Ease::InQuart, "InQuart", 0.3, 0.0081},
    {Ease::OutQuart, "OutQuart", 0.3, 0.7599},
    {Ease::InOutQuart, "InOutQuart", 0.3, 0.0648},
    {Ease::InQuint, "InQuint", 0.3, 0.00243},
    {Ease::OutQuint, "OutQuint", 0.3, 0.83193},
    {Ease::InOutQuint, "InOutQuint", 0.3, 0.03888},
    {Ease::InExpo, "InExpo", 0.3, 0.0078125},
    {Ease::OutExpo, "OutExpo", 0.3, 0.875},
    {Ease::InOutExpo, "InOutExpo", 0.3, 0.03125},
    {Ease::InCirc, "InCirc", 0.3, 0.0460608},
    {Ease::OutCirc, "OutCirc", 0.3, 0.7141428},
    {Ease::InOutCirc, "InOutCirc", 0.3, 0.1},
    {Ease::InBack, "InBack", 0.3, -0.0801995},
    {Ease::OutBack, "OutBack", 0.3, 0.9071323},
    {Ease::InOutBack, "InOutBack", 0.3, -0.0788335},
    {Ease::InElastic, "InElastic", 0.3, -0.00390625},
    {Ease::OutElastic, "OutElastic", 0.5, 1.015625},
    {Ease::InOutElastic, "InOutElastic", 0.3, 0.0239389},
    {Ease::InBounce, "InBounce", 0.3, 0.069375},
    {Ease::OutBounce, "OutBounce", 0.3, 0.680625},
    {Ease::InOutBounce, "InOutBounce", 0.3, 0.045},
};

TEST(Ease, EachEaseIsTheCurveOfItsName) {
    for (const Spot& s : kSpots) {
        // The longer expected values are rounded to seven decimals, so the comparison needs a
        // tolerance.
        EXPECT_NEAR(Tween::Evaluate(s.ease, s.t), s.expected, 1e-5) << s.name << " at " << s.t;
    }
}

TEST(Ease, EveryCurveStartsExactlyAtZeroAndEndsExactlyAtOne) {
    for (const Spot& s : kSpots) {
        // Exact on purpose. The usual OutExpo formula, 1 - 2^(-10t), gives about 0.99902 at t = 1,
        // so a tween using it unpinned would stop short of its end value.
        EXPECT_EQ(Tween::Evaluate(s.ease, 0.0), 0.0) << s.name;
        EXPECT_EQ(Tween::Evaluate(s.ease, 1.0), 1.0) << s.name;
        // Time outside 0..1 is clamped, even for the Back and Elastic curves whose values
        // overshoot in between.
        EXPECT_EQ(Tween::Evaluate(s.ease, -0.5), 0.0) << s.name;
        EXPECT_EQ(Tween::Evaluate(s.ease, 1.5), 1.0) << s.name;
    }
}

}  // namespace
