/*
 * Sweeps profile strips round the y axis into one mesh. A caller fills in a strip, may have the
 * two static helpers derive its normals and texture rows from its positions, then hands it to
 * AddStrip; the helpers edit the strip they are given, so they run before that. Build walks the
 * stored strips in order, growing the vertex, normal, uv and blend shape arrays in step so that
 * one index means the same corner in each, and gathers triangles per submesh.
 */
#include "tools/meshes/Lathe.h"

#include "platform/math/Vector3.h"

#include <cmath>
#include <numbers>

namespace Tools {

using Engine::Vector2;
using Engine::Vector3;

// Scales and rounds in double, so float error in the multiplication cannot tip a value to the
// neighbouring step: 0.33333 becomes 0.3333.
float Quantise(float value) {
    // Adding zero turns -0 into 0, which would otherwise print as "-0".
    return static_cast<float>(std::round(static_cast<double>(value) * 1e4) / 1e4) + 0.0f;
}

namespace {

Vector3 Quantised(Vector3 v) { return {Quantise(v.x), Quantise(v.y), Quantise(v.z)}; }

// A profile vector turned to the column's angle: radial part along (cos, sin) in xz.
Vector3 Turn(Vector2 profile, float cosine, float sine) {
    return {profile.x * cosine, profile.y, profile.x * sine};
}

}  // namespace

std::unique_ptr<Engine::Mesh> Lathe::Build(const std::string& name, const std::vector<std::string>& shapeNames) const {
    const std::size_t shapes = shapeNames.size();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<Vector3>> deltas(shapes), deltaNormals(shapes);
    bool anyDeltaNormals = false;
    std::vector<std::vector<int>> submeshes;

    for (const auto& [strip, submesh] : m_strips) {
        // Grows the list up to the highest submesh used, leaving skipped indices as empty
        // submeshes. The reference below is taken after the resize, which could otherwise move the
        // lists.
        if (static_cast<int>(submeshes.size()) <= submesh) submeshes.resize(static_cast<std::size_t>(submesh) + 1);
        std::vector<int>& triangles = submeshes[static_cast<std::size_t>(submesh)];
        const int first = static_cast<int>(vertices.size());
        const int columns = m_segments + 1;  // the seam column is doubled for the texture
        for (const LathePoint& point : strip) {
            for (int column = 0; column < columns; ++column) {
                // Column 0 is at 90 degrees, which is +z, and the last column is one full turn on:
                // same place, but u is 1 instead of 0.
                const double angle = std::numbers::pi * (0.5 + 2.0 * column / m_segments);
                const auto cosine = static_cast<float>(std::cos(angle));
                const auto sine = static_cast<float>(std::sin(angle));
                vertices.push_back(Quantised(Turn(point.position, cosine, sine)));
                normals.push_back(Quantised(Turn(point.normal, cosine, sine)));
                uv.emplace_back(Quantise(static_cast<float>(column) / m_segments), Quantise(point.v));
                for (std::size_t s = 0; s < shapes; ++s) {
                    deltas[s].push_back(Quantised(Turn(point.deltas[s], cosine, sine)));
                    // A point without normal offsets still adds a zero, keeping this array as long
                    // as the vertices.
                    const Vector2 dn = point.deltaNormals.empty() ? Vector2() : point.deltaNormals[s];
                    deltaNormals[s].push_back(Quantised(Turn(dn, cosine, sine)));
                    anyDeltaNormals = anyDeltaNormals || !point.deltaNormals.empty();
                }
            }
        }
        for (std::size_t p = 0; p + 1 < strip.size(); ++p) {
            // On the axis a whole ring shares one position, so the triangle with two corners there
            // would have no area and is left out. The test is exact and looks at the base position
            // only, not at the deltas.
            const bool startOnAxis = strip[p].position.x == 0.0f;
            const bool endOnAxis = strip[p + 1].position.x == 0.0f;
            for (int column = 0; column < m_segments; ++column) {
                // With 4 segments a ring has 5 vertices, so point 1, column 2 is first + 7 and its
                // neighbour along the strip first + 12.
                const int a = first + static_cast<int>(p) * columns + column;  // this point
                const int b = a + columns;                                     // the next point
                // Walking the strip and turning round the axis spans the front clockwise.
                if (!startOnAxis) triangles.insert(triangles.end(), {a, b, a + 1});
                if (!endOnAxis) triangles.insert(triangles.end(), {b, b + 1, a + 1});
            }
        }
    }

    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(uv);
    mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (std::size_t i = 0; i < submeshes.size(); ++i) mesh->SetTriangles(std::move(submeshes[i]), static_cast<int>(i));
    for (std::size_t s = 0; s < shapes; ++s) {
        mesh->AddBlendShapeFrame(shapeNames[s], 100.0f, std::move(deltas[s]),
                                 anyDeltaNormals ? std::move(deltaNormals[s]) : std::vector<Vector3>{});
    }
    return mesh;
}

// The tangent spans both neighbours, or one at either end, and is turned a quarter to the right:
// straight up (0, 1) gives outward (1, 0).
void Lathe::SetSmoothNormals(LatheStrip& strip) {
    const std::size_t n = strip.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 before = strip[i == 0 ? 0 : i - 1].position;
        const Vector2 after = strip[i + 1 == n ? i : i + 1].position;
        const Vector2 tangent = after - before;
        strip[i].normal = Vector2(tangent.y, -tangent.x).Normalized();
    }
}

void Lathe::SetArcLengthRows(LatheStrip& strip) {
    float length = 0.0f;
    std::vector<float> along(strip.size(), 0.0f);
    for (std::size_t i = 1; i < strip.size(); ++i) {
        length += Vector2::Distance(strip[i - 1].position, strip[i].position);
        along[i] = length;
    }
    // Steps of length 1 and 3 give rows 0, 0.25 and 1; a strip of no length gets row 0 throughout
    // instead of a division by zero.
    for (std::size_t i = 0; i < strip.size(); ++i) strip[i].v = length > 0.0f ? along[i] / length : 0.0f;
}

}  // namespace Tools
