#pragma once
// Flat shapes as signed distance fields in picture pixels (x right, y down, as picture rows
// run): negative inside, positive outside, roughly the distance to the edge. Distances make
// even outlines: a band of fixed width inside the edge.

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <vector>

namespace Tools {

class Shape2D {
public:
    using Distance = std::function<float(Engine::Vector2)>;

    explicit Shape2D(Distance distance) : m_distance(std::move(distance)) {}

    float operator()(Engine::Vector2 p) const { return m_distance(p); }

    static Shape2D Circle(Engine::Vector2 centre, float radius);
    // Turned `degrees` clockwise on the picture.
    static Shape2D Ellipse(Engine::Vector2 centre, Engine::Vector2 radii, float degrees = 0.0f);
    static Shape2D Box(Engine::Vector2 centre, Engine::Vector2 halfSize, float corner = 0.0f);
    // Any simple polygon, either winding.
    static Shape2D Polygon(std::vector<Engine::Vector2> points);
    // A segment with round ends.
    static Shape2D Capsule(Engine::Vector2 a, Engine::Vector2 b, float radius);
    // A heart with its point at `tip`, about `size` wide and tall.
    static Shape2D Heart(Engine::Vector2 tip, float size);
    // A stroke along the part of a circle within `halfAngle` degrees of the direction
    // `degrees` (0 is down the picture), with round ends.
    static Shape2D Arc(Engine::Vector2 centre, float radius, float halfAngle, float width, float degrees = 0.0f);
    // A star with `points` tips, the first straight up.
    static Shape2D Star(Engine::Vector2 centre, int points, float outerRadius, float innerRadius);

    // Grown by `radius`, which also rounds every corner.
    Shape2D Rounded(float radius) const;
    Shape2D operator|(const Shape2D& other) const;  // union
    Shape2D operator&(const Shape2D& other) const;  // intersection

private:
    Distance m_distance;
};

// One shape of a painting, back to front: its fill and a band of `outline` just inside its edge.
struct ShapeLayer {
    Shape2D shape;
    Engine::Color32 fill;
    Engine::Color32 outline;
    float outlineWidth;
};

}  // namespace Tools
