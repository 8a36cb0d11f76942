/*
 * Pins the math types to numbers worked out by hand, in one group of tests per type: scalars,
 * vectors, quaternions, matrices, colours, boxes. The tests share no state and can run in any
 * order; what they share is the helpers at the top, which compare within a tolerance and report
 * the values that differ. EXPECT_EQ marks results that must be exact, such as a clamped end or a
 * fallback for a zero vector, while the helpers and EXPECT_NEAR take those that pass through roots
 * or trigonometry. Together the cases fix the conventions too: Euler order Z, X, Y, column-major
 * matrices, and projections that look down negative z.
 */
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {


::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not near (" << expected.x << ", " << expected.y
                                         << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float maxDegrees = 0.01f) {
    // Rotations are compared by angle and not by component, since q and -q turn a vector the same
    // way but differ in all four numbers.
    const float angle = Quaternion::Angle(a, b);
    // A NaN angle compares false here and so ends up as a failure.
    if (angle <= maxDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f) {
    // The flat index runs down the columns, so the message turns 13 into row 13 % 4 = 1, column 13
    // / 4 = 3. Only the first element that differs is reported.
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a[i] - b[i]) > eps) {
            return ::testing::AssertionFailure()
                   << "element (" << i % 4 << ", " << i / 4 << "): " << a[i] << " vs " << b[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- Mathf ----

TEST(MathfTest, RoundToIntSendsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // The halves tell the rounding rules apart: 2.5 goes to 2 where rounding away from zero gives
    // 3, and -3.5 goes to -4 where floor(x + 0.5) gives -3. For 8388609 that same formula gives
    // 8388610, because the sum is a tie between two floats and goes to the even one.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},  {-1.5f, -2},
        {-2.5f, -2}, {-3.5f, -4}, {2.49f, 2},  {2.51f, 3},  {-2.51f, -3}, {0.0f, 0},
        // floor(x + 0.5) gets this one wrong: the sum rounds up to 1.
        {0.49999997f, 0},
        // Above 2^23 every float is whole.
        {8388609.0f, 8388609},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // Round must agree with RoundToInt. For -0.5 it may return -0.0, which still compares
        // equal to 0.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

// Casting a float outside the int range, or a NaN, is undefined behaviour in C++, so the
// conversions have to clamp before they cast and need a fixed answer, 0, for NaN.
TEST(MathfTest, FloatToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // A plain cast cuts towards zero and would give 0 here; floor must go down to -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, EdgeCases) {
    // Zero counts as positive, and so does negative zero, so Sign must compare the value and not
    // read the sign bit.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);

    // Lerp clamps t to 0..1, so 1.5 acts as 1. LerpUnclamped goes on past the end: 2 + 2 * 1.5 =
    // 5.
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    // Equal ends leave a range of zero to divide by; the answer is 0 and not infinity or NaN.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 10.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Reversed ends are allowed: (5 - 4) / (2 - 4) = -0.5, which is then clamped to 0.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 5.0f), 0.0f);

    // A step longer than the distance left stops on the target. The step is a positive length even
    // when the target lies below.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);

    // Repeat wraps into 0 up to but not including the length, so -1 becomes 2 where fmod would
    // leave -1, and a whole multiple such as 7.5 = 3 * 2.5 gives 0.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 2.5f), 0.0f);
    // PingPong has a period of twice the length: 3 is one past the turn at 2 and comes back to 1,
    // while -0.5 wraps to 3.5 and comes back to 0.5.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5f, 2.0f), 0.5f);

    // The raw difference of -340 is brought to the short way round, +20. An exact half turn comes
    // out as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 720.0f + 90.0f), 90.0f);
    // The result is start plus part of the short difference, 350 + 20 * 0.5, and is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);

    EXPECT_EQ(Mathf::SmoothStep(1.0f, 3.0f, 0.5f), 2.0f);
    EXPECT_EQ(Mathf::SmoothStep(1.0f, 3.0f, 2.0f), 3.0f);

    // The tolerance shrinks with the size of the operands: a gap of 1e-7 passes beside 1, but
    // 1e-30 beside 0 does not. Comparing with 0 is therefore no test for "small enough".
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

// ---- Vectors ----

TEST(VectorTest, NormalizedKeepsTinyVectorsAtZero) {
    // Below a small cutoff the direction is mostly noise, so the result is exactly zero and no
    // division by a zero length can happen. A length of 1e-6 falls under the cutoff and 1e-4 lies
    // above it.
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).Normalized(), Vector3::Zero);
    EXPECT_EQ(Vector3::Zero.Normalized(), Vector3::Zero);
    EXPECT_TRUE(Near(Vector3(1e-4f, 0.0f, 0.0f).Normalized(), Vector3::Right, 1e-6f));
    EXPECT_EQ(Vector2(0.0f, 5e-6f).Normalized(), Vector2::Zero);
    // In a Vector4 w counts towards the length like the other three.
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 5e-6f).Normalized(), Vector4::Zero);

    Vector3 v(0.0f, 3.0f, 4.0f);
    v.Normalize();
    EXPECT_TRUE(Near(v, {0.0f, 0.6f, 0.8f}, 1e-6f));
}

TEST(VectorTest, AngleStaysPreciseNearParallel) {
    // Rounding puts the cosine of these parallel vectors at or past 1: acos would give NaN or
    // hundredths of a degree.
    const Vector3 a(0.1f, 0.2f, 0.3f);
    EXPECT_LT(Vector3::Angle(a, a * 3.0f), 1e-3f);
    // The counterpart of the check above: this tilt is about 0.003 degrees and must still show, so
    // small angles cannot simply be snapped to 0.
    EXPECT_GT(Vector3::Angle(a, a * 3.0f + Vector3(0, 0, 1e-4f)), 1e-3f);
    EXPECT_FLOAT_EQ(Vector3::Angle(a, -a), 180.0f);
    EXPECT_LT(Vector2::Angle({0.1f, 0.7f}, {0.3f, 2.1f}), 1e-3f);
    // A zero vector has no direction; the angle is defined as 0 so that no NaN spreads.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero, Vector3::Up), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right, Vector3::Forward), 90.0f);
    // The sign comes from the side of the axis on which the cross product falls: forward x right
    // points along up, so the angle is positive, and swapping the two turns it negative.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward, Vector3::Right, Vector3::Up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right, Vector3::Forward, Vector3::Up), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle({1, 0}, {-1, 1}), 135.0f);
    // In the plane counterclockwise is positive, so right to down is -90.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right, Vector2::Down), -90.0f);
}

TEST(VectorTest, GeometryHelpers) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Right), Vector3::Back);

    // The target need not have unit length: dot 8 over squared length 4 gives 2, and 2 * (0, 2, 0)
    // = (0, 4, 0). A zero target would divide by zero and gives zero instead.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero), Vector3::Zero);
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Up), Vector3(3, 0, 5));
    // v - 2 * dot(v, n) * n with dot = -1 gives (1, -1, 0) + (0, 2, 0).
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up), Vector3(1, 1, 0));

    // The distance is 5, so a step of 10 must return the target itself with no rounding, while a
    // step of 1 covers a fifth of the way.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero, {3, 4, 0}, 10.0f), Vector3(3, 4, 0));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero, {3, 4, 0}, 1.0f), {0.6f, 0.8f, 0.0f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0.0f}));
    // A vector already within the limit comes back unchanged, not rescaled, hence the exact
    // comparison.
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 6.0f), Vector3(3, 4, 0));

    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(3, 6, 9));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(Vector3(2, 3, 4) * Vector3(2, 2, 0.5f), Vector3(4, 6, 2));

    Vector3 indexed(1, 2, 3);
    indexed[2] = 9.0f;
    EXPECT_EQ(indexed[0] + indexed[1] + indexed[2], 12.0f);

    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector4(Vector3(1, 2, 3), 1.0f)), Vector3(1, 2, 3));
}

// ---- Quaternion ----

TEST(QuaternionTest, RotationConventions) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // The single-axis rows fix the sign of each turn; the last two then fix the order in which the
    // axes are applied, which rows with one angle cannot show.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward, Vector3::Right},
        {{90, 0, 0}, Vector3::Forward, Vector3::Down},
        {{0, 0, 90}, Vector3::Right, Vector3::Up},
        {{0, 180, 0}, Vector3::Forward, Vector3::Back},
        // Z first, then X, then Y: right -> up (z), up -> forward (x), forward -> right (y).
        {{90, 90, 90}, Vector3::Right, Vector3::Right},
        {{90, 90, 0}, Vector3::Up, Vector3::Right},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }

    // Three different angles make a wrong order visible. The product is written Y * X * Z because
    // the rightmost factor acts first.
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up) * Quaternion::AngleAxis(30, Vector3::Right) *
                                Quaternion::AngleAxis(50, Vector3::Forward);
    EXPECT_TRUE(SameRotation(q, composed, 1e-3f));
    // (a * b) applies b first.
    const Vector3 v(0.3f, -0.2f, 0.9f);
    const Quaternion a = Quaternion::Euler(10, 0, 0), b = Quaternion::Euler(0, 70, 0);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Every row keeps x below 90 or above 270. There the three angles are unique once wrapped to
    // 0..360, so the same numbers must come back and not just an equal rotation.
    const Vector3 angles[] = {
        {0, 0, 0},      {10, 20, 30},    {45, 270, 315}, {300, 10, 200}, {89, 10, 20},
        {271, 5, 359},  {0, 359.5f, 0},  {5, 180, 0},    {0, 0, 180},    {60, 120, 240},
    };
    for (const Vector3& in : angles) {
        const Vector3 out = Quaternion::Euler(in).EulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], in[i], 2e-3f) << in.x << " " << in.y << " " << in.z;
    }
}

TEST(QuaternionTest, EulerAnglesAreAlwaysInRangeAndRebuildTheRotation) {
    // Out-of-range input, the other solution (x beyond 90), the poles, and an angle so close
    // below 0 that adding 360 rounds to 360.
    const Vector3 angles[] = {{-30, 400, -10}, {120, 0, 0},   {200, 30, 60},
                              {90, 30, 0},     {-90, 45, 20}, {0, -0.00001f, 0}};
    for (const Vector3& in : angles) {
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 out = q.EulerAngles();
        // The range is half-open: 360 itself is refused, so wrapping must look again after it has
        // added 360.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
        }
        // The rotation is compared and not the angles, since x = 120 comes back as x = 60 with y
        // and z at 180.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(out), q, 0.02f)) << in.x << " " << in.y << " " << in.z;
    }
    EXPECT_TRUE(Near(Quaternion::Euler(-30, 400, -10).EulerAngles(), {330, 40, 350}, 2e-3f));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 90, 0)), 90.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);
    // Shortest way: 270 one way is 90 the other.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    // q and -q are the same rotation.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
    // A dot product a hair above 1 must still give 0, not NaN.
    const Quaternion big(q.x * 1.0001f, q.y * 1.0001f, q.z * 1.0001f, q.w * 1.0001f);
    EXPECT_EQ(Quaternion::Angle(q, big), 0.0f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
}

TEST(QuaternionTest, LerpTakesTheShortPathAndNormalises) {
    const Quaternion a = Quaternion::Identity;
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    // The same rotation as b with all signs flipped. Its dot product with a is -cos(50), and that
    // negative sign is what the interpolation has to notice.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);

    const Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    // Averaging the components of a and b leaves a length of cos(25), about 0.91, so Lerp has to
    // normalise its result.
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 50, 0)));
    // The flipped sign must not send it the long way round (through 230 degrees).
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.25f), Quaternion::Euler(0, 25, 0)));

    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Unclamped goes on turning past b: 1.5 * 100 = 150 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 150, 0)));
    // Slerp keeps a constant speed where Lerp does not.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 160, 0), 0.25f), Quaternion::Euler(0, 40, 0)));
    // A quarter of the way to 160 degrees Lerp has turned only about 34.5, clearly outside the one
    // degree allowed around 40.
    EXPECT_FALSE(SameRotation(Quaternion::Lerp(a, Quaternion::Euler(0, 160, 0), 0.25f), Quaternion::Euler(0, 40, 0), 1.0f));
}

TEST(QuaternionTest, InverseUndoesRotation) {
    const Vector3 angles[] = {{0, 0, 0}, {10, 20, 30}, {90, 0, 0}, {170, -60, 300}};
    for (const Vector3& e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        // Products of rotations depend on the order, so the inverse is checked on both sides.
        EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity, 1e-3f));
        EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity, 1e-3f));
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    }
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
    // The axis has length 2 and must be normalised first, or the quaternion would not have unit
    // length.
    const Quaternion q = Quaternion::AngleAxis(75.0f, {0, 2, 0});
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 75, 0)));
    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(120.0f, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).Normalized()));

    // No turn means no axis, so a fixed one, right, is returned. Both variables still hold the
    // values of the 120 degree case and must be overwritten.
    Quaternion::Identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right);
    EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::Zero), Quaternion::Identity);
}

TEST(QuaternionTest, LookAndFromToRotations) {
    const Vector3 dir = Vector3(1, 2, -3).Normalized();
    const Quaternion look = Quaternion::LookRotation(dir);
    EXPECT_TRUE(Near(look * Vector3::Forward, dir));
    // The up direction ends up square to dir but still on the upper side, so the view does not
    // roll over.
    EXPECT_NEAR(Vector3::Dot(look * Vector3::Up, dir), 0.0f, 1e-5f);
    EXPECT_GT((look * Vector3::Up).y, 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back), Quaternion::Euler(0, 180, 0)));
    // Up parallel to forward, and no forward at all.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up) * Vector3::Forward, Vector3::Up));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Back, Vector3::Forward) * Vector3::Forward, Vector3::Back));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);

    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // The opposite pairs are the hard rows: their cross product is zero, so an axis for the half
    // turn has to be chosen. The last row is the other extreme, parallel vectors of different
    // length, which need no turn.
    const Case cases[] = {{Vector3::Right, Vector3::Up},
                          {{1, 2, 3}, {-2, 0.5f, 1}},
                          {Vector3::Forward, Vector3::Back},
                          {Vector3::Right, Vector3::Left},
                          {{1, 1, 1}, {2, 2, 2}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The turn must be no larger than the angle between the vectors, which rules out an extra
        // twist about the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, q), Vector3::Angle(c.from, c.to), 0.01f);
    }
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::Identity;
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0)));
    // When the step covers what is left, the target is returned as it is, hence EXPECT_EQ. With
    // start and target equal the angle is 0 and must not be divided by.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200.0f), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
}

// ---- Matrix4x4 ----

TEST(MatrixTest, TrsInverseRestoresPoints) {
    const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3});
    const Matrix4x4 inverse = m.Inverse();
    EXPECT_TRUE(NearMatrix(m * inverse, Matrix4x4::Identity));
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-5, 0.25f, 10}};
    for (const Vector3& p : points) {
        EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
        // A TRS matrix has (0, 0, 0, 1) as its last row, so the path with the divide by w and the
        // one without must agree.
        EXPECT_TRUE(Near(inverse.MultiplyPoint(m.MultiplyPoint(p)), p));
    }
    // TRS scales first, then rotates, then moves.
    const Matrix4x4 composed = Matrix4x4::Translate({1, -2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(30, 45, 60)) *
                               Matrix4x4::Scale({2, 0.5f, 3});
    EXPECT_TRUE(NearMatrix(composed, m, 1e-5f));
    // Vectors are scaled and rotated but not moved: the position (1, -2, 3) leaves no trace in the
    // result.
    EXPECT_TRUE(Near(m.MultiplyVector({1, 0, 0}), Quaternion::Euler(30, 45, 60) * Vector3(2, 0, 0)));
    EXPECT_EQ(m.GetPosition(), Vector3(1, -2, 3));
}

TEST(MatrixTest, InverseOfProjectionAndSingular) {
    // A projection has a last row other than (0, 0, 0, 1), so a shortcut for affine matrices would
    // fail here.
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f);
    EXPECT_TRUE(NearMatrix(projection * projection.Inverse(), Matrix4x4::Identity));
    // Every element non-zero, so no cofactor term escapes.
    const Matrix4x4 general({2, 1, 0.5f, 0.3f}, {-1, 3, 1, 0.2f}, {0.5f, -2, 4, 0.3f}, {1, 2, 3, 1});
    EXPECT_TRUE(NearMatrix(general * general.Inverse(), Matrix4x4::Identity));
    EXPECT_TRUE(NearMatrix(general.Inverse() * general, Matrix4x4::Identity));
    // A scale of 0 flattens space and makes the determinant 0; the inverse is then the zero
    // matrix, which callers can test for.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
}

TEST(MatrixTest, PerspectiveMapsFrustumToClipCube) {
    const float n = 0.5f, f = 50.0f, fov = 90.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // tan(45) = 1, so the near plane's top edge is at y = n and its right edge at x = n * aspect.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -n}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -f}), {0, 0, 1}));
    // With w = 0.5 the top edge gives 0.5 / 0.5 = 1, and the right edge 1.0 is first halved by the
    // aspect and then divided to 1.
    EXPECT_TRUE(Near(p.MultiplyPoint({n * aspect, n, -n}), {1, 1, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({-f * aspect, -f, -f}), {-1, -1, 1}, 1e-3f));
    // The divide by w matters: the affine path ignores it.
    EXPECT_FALSE(Near(p.MultiplyPoint3x4({n * aspect, n, -n}), {1, 1, -1}));
    const Vector4 clip = p * Vector4(0, 0, -10, 1);
    // w is the distance in front of the camera, -z, so dividing by it makes far things small.
    EXPECT_FLOAT_EQ(clip.w, 10.0f);

    // Near and far are distances along negative z: z = -1 lands on -1 and z = -11 on 1.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -11}), {1, 1, 1}));
}

TEST(MatrixTest, RotationAndScaleComeBackOut) {
    struct Case {
        Vector3 euler;
        Vector3 scale;
    };
    const Case cases[] = {{{10, 20, 30}, {1, 1, 1}}, {{80, 200, -45}, {2, 3, 4}}, {{0, 90, 0}, {-2, 3, 4}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS({5, 6, 7}, q, c.scale);
        const Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.Rotation(), m.LossyScale());
        EXPECT_TRUE(NearMatrix(rebuilt, m));
        // A mirrored matrix does not say which axis was flipped, since another rotation with the
        // flip elsewhere gives the same matrix. For the row with scale -2 only the rebuilt product
        // can be checked.
        if (c.scale.x > 0.0f) {
            EXPECT_TRUE(SameRotation(m.Rotation(), q));
            EXPECT_TRUE(Near(m.LossyScale(), c.scale));
        }
    }
}

TEST(MatrixTest, ElementAccessAndLayout) {
    Matrix4x4 m = Matrix4x4::Identity;
    m(1, 3) = 7.0f;
    EXPECT_EQ(m.m13, 7.0f);
    EXPECT_EQ(m[13], 7.0f);  // column-major: row + 4 * column
    m.SetColumn(2, {1, 2, 3, 4});
    EXPECT_EQ(m.GetColumn(2), Vector4(1, 2, 3, 4));
    // One row gathers the earlier writes: 0 and 1 from the identity, 2 from the column just set, 7
    // from m(1, 3).
    EXPECT_EQ(m.GetRow(1), Vector4(0, 1, 2, 7));
    m.SetRow(3, {9, 8, 7, 6});
    EXPECT_EQ(m.m30, 9.0f);
    EXPECT_EQ(m.Transpose().GetColumn(3), Vector4(9, 8, 7, 6));
    EXPECT_EQ(m.Transpose().Transpose(), m);

    // LookAt places an object at the first point with its +z towards the second, so 2 units ahead
    // of (1, 1, 1) is (1, 1, 3). It is not the inverse, a view matrix.
    const Matrix4x4 look = Matrix4x4::LookAt({1, 1, 1}, {1, 1, 5}, Vector3::Up);
    EXPECT_TRUE(Near(look.MultiplyPoint3x4({0, 0, 2}), {1, 1, 3}));
}

// ---- Color ----

TEST(ColorTest, Color32RoundTripsEveryByte) {
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        // Blue runs the other way, so mixing it up with another channel shows.
        const Color32 c(v, v, static_cast<std::uint8_t>(255 - i), v);
        EXPECT_EQ(Color32(Color(c)), c) << i;
    }
}

TEST(ColorTest, ColorToColor32RoundsAndClamps) {
    struct Case {
        float in;
        int out;
    };
    // The value is scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.998 gives 254.49 and
    // so 254, 0.002 gives 0.51 and so 1. Values outside 0..1 are clamped, as a cast to a byte
    // would not do that.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {-0.5f, 0}, {1.5f, 255}, {0.5f, 128}, {0.2f, 51},
                          {0.998f, 254}, {0.999f, 255}, {0.001f, 0}, {0.002f, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Color32(Color(c.in, c.in, c.in, c.in)).r, c.out) << c.in;
    }
    EXPECT_EQ(Color32(Color::Clear), Color32(0, 0, 0, 0));
    EXPECT_EQ(Color32(Color::White), Color32(255, 255, 255, 255));
}

TEST(ColorTest, Arithmetic) {
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 3.0f), Color::White);
    // Arithmetic treats alpha like the other channels, so halving a colour halves its alpha too.
    EXPECT_EQ(Color::Red * 0.5f, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::Yellow * Color::Red, Color(1, 0, 0, 1));
    // Nothing is clamped here: alpha becomes 1 + 1 - 0 = 2. Limits apply only on the way to
    // Color32.
    EXPECT_EQ(Color::Red + Color::Blue - Color::Clear, Color(1, 0, 1, 2));
}

// ---- Rect and Bounds ----

TEST(RectTest, EdgesAreHalfOpen) {
    // The arguments are position and size, so the rectangle spans x 1..4 and y 2..6. The lower
    // edges belong to it and the upper ones do not, so rectangles side by side never both hold a
    // point.
    const Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.XMax(), 4.0f);
    EXPECT_EQ(r.Center(), Vector2(2.5f, 4.0f));
    EXPECT_TRUE(r.Contains({1, 2}));
    EXPECT_FALSE(r.Contains({4, 3}));
    EXPECT_FALSE(r.Contains({2, 6}));
    EXPECT_TRUE(r.Overlaps(Rect(3.9f, 5.9f, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(4, 2, 1, 1)));  // touching
    // A negative size spans the same area from the opposite corner.
    EXPECT_TRUE(Rect(4, 6, -3, -4).Contains({2, 3}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
}

TEST(BoundsTest, FacesAreInside) {
    // The arguments are centre and full size; extents holds half the size. Unlike Rect, all the
    // faces count as inside, so boxes that only touch do intersect.
    Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Min(), Vector3(-1, -2, -3));
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));

    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.Max(), Vector3(5, 2, 3));
    // The box reaches from -10.5 to -9.5 in y, so its half size has to be added to the centre
    // before the minimum is taken.
    b.Encapsulate(Bounds({0, -10, 0}, {1, 1, 1}));
    EXPECT_EQ(b.Min(), Vector3(-1, -10.5f, -3));

    Bounds s;
    s.SetMinMax({1, 1, 1}, {3, 5, 7});
    EXPECT_EQ(s.center, Vector3(2, 3, 4));
    EXPECT_EQ(s.Size(), Vector3(2, 4, 6));
}

}  // namespace
}  // namespace Engine
