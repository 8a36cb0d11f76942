#pragma once
// Meshes the render tests draw: cubes and squares with normals, their faces wound clockwise
// from the front.

#include "platform/engine/graphics/Mesh.h"
#include "platform/math/Vector3.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Render::Testing {

using Engine::Vector3;

// A face of a mesh: four corners around `centre`, wound clockwise seen from `u` x `v`'s opposite
// side (the front, where the normal points).
inline void AddFace(std::vector<Vector3>& vertices, std::vector<Vector3>& normals, std::vector<int>& triangles,
                    Vector3 centre, Vector3 u, Vector3 v) {
    const int first = static_cast<int>(vertices.size());
    const Vector3 normal = Vector3::Cross(u, v).Normalized() * -1.0f;
    for (const Vector3 corner : {centre - u - v, centre - u + v, centre + u + v, centre + u - v}) {
        vertices.push_back(corner);
        normals.push_back(normal);
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
}

inline std::unique_ptr<Engine::Mesh> MakeMesh(const std::vector<std::pair<Vector3, Vector3>>& faces, float half) {
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    for (const auto& [centre, normal] : faces) {
        // Pick u, v with u x v = -normal, so the face is clockwise from its front.
        Vector3 v = std::abs(normal.y) > 0.5f ? Vector3(0, 0, -normal.y) : Vector3(0, 1, 0);
        Vector3 u = Vector3::Cross(normal, v);
        AddFace(vertices, normals, triangles, centre * half, u * half, v * half);
    }
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetTriangles(triangles);
    return mesh;
}

inline std::unique_ptr<Engine::Mesh> MakeCube(float size) {
    std::vector<std::pair<Vector3, Vector3>> faces;
    for (const Vector3 n : {Vector3(0, 0, -1), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0),
                            Vector3(0, -1, 0)})
        faces.emplace_back(n, n);
    return MakeMesh(faces, size * 0.5f);
}

// A square of side `size` facing the camera (normal -z).
inline std::unique_ptr<Engine::Mesh> MakeQuad(float size) {
    return MakeMesh({{Vector3::Zero, Vector3(0, 0, -1)}}, size * 0.5f);
}

}  // namespace Render::Testing
