/*
 * Builds shapes as functions from a point to a signed distance. Each factory captures its
 * parameters by value, so a shape can be copied into a layer and outlive the arguments it was made
 * from. Rounded and the two operators wrap copies of existing functions, and a call to a combined
 * shape runs every function nested in it. Painters compare the result with an outline width in
 * pixels, so a new shape must return pixels, not just the right sign.
 */
#include "tools/pictures/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tools {

using Engine::Vector2;

namespace {

float Length(Vector2 v) { return v.Magnitude(); }

// `p` in the frame of a shape centred on `centre` and turned `degrees` clockwise.
Vector2 Local(Vector2 p, Vector2 centre, float degrees) {
    // Turns the offset back by `degrees`, so the caller can measure an upright shape at the
    // origin.
    const Vector2 d = p - centre;
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

}  // namespace

Shape2D Shape2D::Circle(Vector2 centre, float radius) {
    return Shape2D([=](Vector2 p) { return Length(p - centre) - radius; });
}

Shape2D Shape2D::Ellipse(Vector2 centre, Vector2 radii, float degrees) {
    return Shape2D([=](Vector2 p) {
        const Vector2 q = Local(p, centre, degrees);
        // A close approximation: exact on the axes, good enough for outlines a few pixels wide.
        const float k0 = Length(q / radii);
        const float k1 = Length(q / (radii * radii));
        // At the centre both lengths are 0 and the division below would have no value, so the
        // depth to the nearer side is returned.
        if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
        // With radii (20, 11) and q = (30, 0), k0 is 1.5 and k1 is 0.075, giving 10, the true
        // distance.
        return k0 * (k0 - 1.0f) / k1;
    });
}

Shape2D Shape2D::Box(Vector2 centre, Vector2 halfSize, float corner) {
    return Shape2D([=](Vector2 p) {
        const Vector2 q = p - centre;
        // Measures from a box smaller by `corner`, which is taken off again at the end. For half
        // size 18 and corner 3, a point 25 to the right gives 10 - 3 = 7.
        const Vector2 d(std::abs(q.x) - halfSize.x + corner, std::abs(q.y) - halfSize.y + corner);
        return Length(Vector2::Max(d, Vector2::Zero)) + std::min(std::max(d.x, d.y), 0.0f) - corner;
    });
}

Shape2D Shape2D::Polygon(std::vector<Vector2> points) {
    return Shape2D([points = std::move(points)](Vector2 p) {
        // Needs at least one point, and neighbouring points must differ because the edge's squared
        // length is a divisor below.
        float nearest = (p - points[0]).SqrMagnitude();
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 edge = points[j] - points[i];
            const Vector2 w = p - points[i];
            const float t = std::clamp(Vector2::Dot(w, edge) / Vector2::Dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, (w - edge * t).SqrMagnitude());
            // Crossings of a ray to the right: odd means inside.
            const bool up = p.y >= points[i].y, down = p.y < points[j].y, left = edge.x * w.y > edge.y * w.x;
            // An edge counts its upper end but not its lower one, so a ray through a corner where
            // the outline passes on counts once.
            if ((up && down && left) || (!up && !down && !left)) inside = !inside;
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
    });
}

Shape2D Shape2D::Capsule(Vector2 a, Vector2 b, float radius) {
    return Shape2D([=](Vector2 p) {
        const Vector2 ab = b - a, ap = p - a;
        // `a` and `b` must differ, as their squared distance is the divisor.
        const float t = std::clamp(Vector2::Dot(ap, ab) / Vector2::Dot(ab, ab), 0.0f, 1.0f);
        return Length(ap - ab * t) - radius;
    });
}

Shape2D Shape2D::Heart(Vector2 tip, float size) {
    return Shape2D([=](Vector2 p) {
        // Unit heart with its point at the origin, y up: two round lobes over a square point.
        Vector2 q(std::abs(p.x - tip.x) / size, (tip.y - p.y) / size);
        // Above this diagonal the nearest edge is the round lobe. Multiplying by `size` turns unit
        // distances back into pixels.
        if (q.x + q.y > 1.0f) return (Length(q - Vector2(0.25f, 0.75f)) - std::numbers::sqrt2_v<float> / 4.0f) * size;
        const float toTop = (q - Vector2(0.0f, 1.0f)).SqrMagnitude();
        // The nearest point on the straight side, held at the tip for points below it.
        const float toSide = (q - Vector2(0.5f, 0.5f) * std::max(q.x + q.y, 0.0f)).SqrMagnitude();
        return std::sqrt(std::min(toTop, toSide)) * (q.x - q.y > 0.0f ? 1.0f : -1.0f) * size;
    });
}

Shape2D Shape2D::Arc(Vector2 centre, float radius, float halfAngle, float width, float degrees) {
    const float a = halfAngle * std::numbers::pi_v<float> / 180.0f;
    const Vector2 end(std::sin(a), std::cos(a));
    return Shape2D([=](Vector2 p) {
        Vector2 q = Local(p, centre, degrees);
        q.x = std::abs(q.x);
        // Beyond the half angle the nearest part of the stroke is its end point, otherwise the
        // ring itself.
        const float d = end.y * q.x > end.x * q.y ? Length(q - end * radius) : std::abs(Length(q) - radius);
        return d - width * 0.5f;
    });
}

Shape2D Shape2D::Star(Vector2 centre, int points, float outerRadius, float innerRadius) {
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // The -0.5 starts at -90 degrees, straight up. With five points, corners follow every 36
        // degrees, outer and inner in turn.
        const float a = std::numbers::pi_v<float> * (static_cast<float>(i) / points - 0.5f);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        corners.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    return Polygon(std::move(corners));
}

Shape2D Shape2D::Rounded(float radius) const {
    // A negative radius shrinks the shape instead.
    return Shape2D([distance = m_distance, radius](Vector2 p) { return distance(p) - radius; });
}

Shape2D Shape2D::operator|(const Shape2D& other) const {
    // Where shapes overlap the deeper distance wins, so an edge buried inside the other shape
    // draws no outline.
    return Shape2D([a = m_distance, b = other.m_distance](Vector2 p) { return std::min(a(p), b(p)); });
}

Shape2D Shape2D::operator&(const Shape2D& other) const {
    return Shape2D([a = m_distance, b = other.m_distance](Vector2 p) { return std::max(a(p), b(p)); });
}

}  // namespace Tools
