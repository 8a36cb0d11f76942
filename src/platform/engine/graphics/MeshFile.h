#pragma once
// The mesh file format: JSON files that tools generate and the engine reads.
//
//   { "schema": 1, "kind": "mesh", "name": "Vessel",
//     "vertices": [x, y, z, ...], "normals": [x, y, z, ...],
//     "uv": [u, v, ...], "uv1": ..., "uv2": ..., "uv3": ...,   (2 or 4 numbers per vertex)
//     "colors": [r, g, b, a, ...],
//     "triangles": [i, j, k, ...]  or  "submeshes": [[i, j, k, ...], ...],
//     "blendShapes": [{ "name": "Fill", "weight": 100,
//                       "deltaVertices": [x, y, z, ...], "deltaNormals": [x, y, z, ...] }] }
//
// Only "schema", "kind" and "vertices" are required; "weight" defaults to 100. Bounds are
// computed on load. Any array of numbers or indices may instead be a string, the base64 (with
// padding) of its values as 32-bit little-endian floats or unsigned indices: the compact form
// Write makes, read without a parse per number. A uv channel takes 4 numbers per vertex only
// when it uses z or w.

#include "platform/data/BoundedRead.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Mesh;

class MeshFile {
public:
    static constexpr int kSchemaVersion = 1;
    // The most a mesh file may hold; the largest shipped is under 200 kilobytes.
    static constexpr FileLimit kFileLimit{std::size_t{32} << 20, "a mesh file"};

    // A mesh from a mesh file, named by its "name" or else after the file; null with `error`
    // (naming the file and the key) on any problem.
    static std::unique_ptr<Mesh> Load(const std::filesystem::path& file, std::string& error);
    // The same from text; `fileName` names the file in messages.
    static std::unique_ptr<Mesh> Read(std::string_view json, std::string_view fileName, std::string& error);
    // The file text of `mesh`; false when a value is not finite (JSON has no such numbers).
    static bool Write(const Mesh& mesh, std::string& out, std::string& error);
    // False with `error` naming the file when the text can't be made or written.
    static bool Save(const Mesh& mesh, const std::filesystem::path& file, std::string& error);
};

}  // namespace Engine
