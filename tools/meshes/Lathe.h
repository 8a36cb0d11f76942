#pragma once
// Surfaces of revolution around the y axis: profile strips in the (radius, height) plane,
// each turned a full circle into a ring of vertices per point. A strip's front faces the
// right-hand side of its direction of travel (up the outside of a wall faces outwards), so
// one walk round a closed profile gives a mesh whose triangles all face out of the solid.
// Each point may carry one offset per blend shape; the offsets turn with the point.

#include "platform/engine/graphics/Mesh.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Tools {

struct LathePoint {
    Engine::Vector2 position;  // (radius, height); radius 0 lies on the axis
    Engine::Vector2 normal;    // (radial, up), unit
    float v = 0.0f;            // texture row; the column runs round the axis
    std::vector<Engine::Vector2> deltas;        // one per blend shape, or none
    std::vector<Engine::Vector2> deltaNormals;  // one per blend shape, or none
};

using LatheStrip = std::vector<LathePoint>;

class Lathe {
public:
    // `segments` columns round the axis; the seam sits at +z, away from the camera.
    explicit Lathe(int segments) : m_segments(segments) {}

    // Points with radius 0 make fans rather than degenerate quads. A strip's triangles go to
    // `submesh`, drawn with the renderer's material of that index.
    void AddStrip(LatheStrip strip, int submesh = 0) { m_strips.push_back({std::move(strip), submesh}); }

    // Every point must carry one delta per name (or, for a mesh without shapes, none).
    std::unique_ptr<Engine::Mesh> Build(const std::string& name, const std::vector<std::string>& shapeNames) const;

    // Normals from the strip's own tangents (central differences), front on the right.
    static void SetSmoothNormals(LatheStrip& strip);
    // Texture rows by arc length along the strip, 0 at its start and 1 at its end.
    static void SetArcLengthRows(LatheStrip& strip);

private:
    struct Part {
        LatheStrip strip;
        int submesh = 0;
    };

    int m_segments;
    std::vector<Part> m_strips;
};

// Rounded to 1e-4 so the files stay short and every run writes the same text.
float Quantise(float value);

}  // namespace Tools
