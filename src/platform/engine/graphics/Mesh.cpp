/*
 * Holds a mesh's vertex data, triangles and blend shapes, and checks changes before storing them.
 * The setters keep two rules: an optional per-vertex array is either empty or as long as the
 * vertex array, and triangle indices stay inside it. So vertices go in first, then normals,
 * colours, uvs, triangles and blend shapes, which are measured against them. A refused value is
 * logged and the old data stays. Reading and writing are handed to MeshFile.
 */
#include "platform/engine/graphics/Mesh.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/MeshFile.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// Mesh data comes from mesh files, not from fields; registered so content can refer to meshes.
const bool registered = Reflect::Register<Mesh>("Mesh");

}  // namespace

std::unique_ptr<Mesh> Mesh::Load(const std::filesystem::path& file, std::string& error) {
    return MeshFile::Load(file, error);
}

std::unique_ptr<Mesh> Mesh::Read(std::string_view json, std::string_view fileName, std::string& error) {
    return MeshFile::Read(json, fileName, error);
}

bool Mesh::ToJson(std::string& out, std::string& error) const { return MeshFile::Write(*this, out, error); }

bool Mesh::Save(const std::filesystem::path& file, std::string& error) const {
    return MeshFile::Save(*this, file, error);
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_colors.clear();
    for (auto& uv : m_uvs) uv.clear();
    // One empty submesh remains, so triangles can be set on submesh 0 straight after a clear.
    m_submeshes.assign(1, {});
    m_bounds = {};
    m_blendShapes.clear();
}

// An empty array passes, which is how a caller removes an optional channel.
bool Mesh::CheckCount(std::size_t count, const char* call) const {
    if (count == 0 || count == m_vertices.size()) return true;
    Debug::LogError("Mesh.{}: mesh '{}' has {} vertices, given {} values", call, Name(), m_vertices.size(), count);
    return false;
}

bool Mesh::CheckChannel(int channel, const char* call) const {
    if (channel >= 0 && channel < kUVChannels) return true;
    Debug::LogError("Mesh.{}: uv channel {} is out of range 0..{}", call, channel, kUVChannels - 1);
    return false;
}

// Refuses to drop a vertex that a triangle still uses: with index 3 in use, three vertices are
// rejected and the mesh is unchanged. To shrink that far, replace the triangles or call Clear
// first. The bounds keep their old value until SetTriangles or RecalculateBounds runs.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    const std::size_t n = vertices.size();
    for (const auto& submesh : m_submeshes) {
        for (int index : submesh) {
            // A negative index would turn into a huge unsigned number here and be refused as well.
            if (static_cast<std::size_t>(index) >= n) {
                Debug::LogError("Mesh.SetVertices: mesh '{}' has triangles using vertex {}, beyond the {} vertices given",
                                Name(), index, n);
                return;
            }
        }
    }
    m_vertices = std::move(vertices);
    // Channels in use follow the new count, while empty ones stay empty and so still mean "not
    // present". Going from 4 to 6 vertices keeps the first four normals and appends two default
    // ones.
    auto fit = [n](auto& values) {
        if (!values.empty()) values.resize(n);
    };
    fit(m_normals);
    fit(m_colors);
    for (auto& uv : m_uvs) fit(uv);
    for (auto& shape : m_blendShapes) {
        // Resized without the empty test, because a blend shape needs a delta for every vertex;
        // only its normals are optional.
        shape.deltaVertices.resize(n);
        fit(shape.deltaNormals);
    }
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (CheckCount(normals.size(), "SetNormals")) m_normals = std::move(normals);
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (CheckCount(colors.size(), "SetColors")) m_colors = std::move(colors);
}

std::vector<Vector2> Mesh::UV() const {
    std::vector<Vector2> out;
    GetUVs(0, out);
    return out;
}

// The output is cleared before the channel check, so a bad channel gives an empty result and not
// the caller's old values.
void Mesh::GetUVs(int channel, std::vector<Vector4>& out) const {
    out.clear();
    if (CheckChannel(channel, "GetUVs")) out = m_uvs[channel];
}

void Mesh::GetUVs(int channel, std::vector<Vector2>& out) const {
    out.clear();
    if (!CheckChannel(channel, "GetUVs")) return;
    out.reserve(m_uvs[channel].size());
    // Channels are stored as Vector4, so z and w are dropped here.
    for (const Vector4& v : m_uvs[channel]) out.emplace_back(v.x, v.y);
}

void Mesh::SetUVs(int channel, std::span<const Vector4> uvs) {
    if (!CheckChannel(channel, "SetUVs") || !CheckCount(uvs.size(), "SetUVs")) return;
    m_uvs[channel].assign(uvs.begin(), uvs.end());
}

void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
    if (!CheckChannel(channel, "SetUVs") || !CheckCount(uvs.size(), "SetUVs")) return;
    auto& target = m_uvs[channel];
    target.clear();
    target.reserve(uvs.size());
    for (const Vector2& v : uvs) target.emplace_back(v);
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        Debug::LogError("Mesh.SetSubMeshCount: mesh '{}' needs at least one submesh, given {}", Name(), count);
        return;
    }
    // Shrinking discards the triangles of the last submeshes; growing adds empty ones.
    m_submeshes.resize(static_cast<std::size_t>(count));
}

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& submesh : m_submeshes) all.insert(all.end(), submesh.begin(), submesh.end());
    return all;
}

void Mesh::SetTriangles(std::vector<int> indices) {
    SetTriangles(std::move(indices), 0);
    m_submeshes.resize(1);
}

// The result refers into the mesh, so changing the submesh count can invalidate it. The static
// empty list gives a bad index something to refer to that outlives the call.
const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> kNone;
    if (submesh < 0 || submesh >= SubMeshCount()) {
        Debug::LogError("Mesh.GetTriangles: mesh '{}' has no submesh {} (it has {})", Name(), submesh, SubMeshCount());
        return kNone;
    }
    return m_submeshes[static_cast<std::size_t>(submesh)];
}

// Everything is checked before the move, so a bad list changes nothing: 7 indices are refused, as
// is an index equal to the vertex count. An empty list is accepted and empties the submesh.
void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0 || submesh >= SubMeshCount()) {
        Debug::LogError("Mesh.SetTriangles: mesh '{}' has no submesh {} (it has {})", Name(), submesh, SubMeshCount());
        return;
    }
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh.SetTriangles: mesh '{}' given {} indices, not a multiple of 3", Name(), indices.size());
        return;
    }
    for (int index : indices) {
        if (index < 0 || index >= VertexCount()) {
            Debug::LogError("Mesh.SetTriangles: mesh '{}' given vertex index {}, outside 0..{}", Name(), index,
                            VertexCount() - 1);
            return;
        }
    }
    m_submeshes[static_cast<std::size_t>(submesh)] = std::move(indices);
    RecalculateBounds();
}

// Covers all vertices, including those no triangle uses.
void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 8 give 5..8, not
    // 0..8.
    Vector3 lo = m_vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : m_vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_bounds.SetMinMax(lo, hi);
}

// Smooths across triangles that share a vertex index, even between submeshes. Vertices that merely
// sit at the same position are summed separately, so a seam made of duplicates stays hard.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size(), Vector3::Zero);
    for (const auto& submesh : m_submeshes) {
        // Written as i + 2 < size because size() - 2 would wrap around for an empty submesh.
        for (std::size_t i = 0; i + 2 < submesh.size(); i += 3) {
            const auto a = static_cast<std::size_t>(submesh[i]);
            const auto b = static_cast<std::size_t>(submesh[i + 1]);
            const auto c = static_cast<std::size_t>(submesh[i + 2]);
            // Unnormalised: its length is twice the area, which weights the sum.
            const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // A triangle of area 2 adds a vector of length 4 and one of area 0.5 adds length 1, so
            // the larger pulls four times as hard.
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (Vector3& n : normals) n = n.Normalized();
    m_normals = std::move(normals);
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    static const std::string kNone;
    if (index < 0 || index >= BlendShapeCount()) {
        Debug::LogError("Mesh.GetBlendShapeName: mesh '{}' has no blend shape {} (it has {})", Name(), index,
                        BlendShapeCount());
        return kNone;
    }
    return m_blendShapes[static_cast<std::size_t>(index)].name;
}

// Gives -1 for an unknown name, without logging; AddBlendShapeFrame relies on this to detect
// duplicates.
int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_blendShapes.size(); ++i) {
        if (m_blendShapes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Out of range gives 0 quietly, a weight AddBlendShapeFrame never accepts.
float Mesh::GetBlendShapeFrameWeight(int index) const {
    return index >= 0 && index < BlendShapeCount() ? m_blendShapes[static_cast<std::size_t>(index)].weight : 0.0f;
}

// A view into the mesh, not a copy: SetVertices or Clear can leave it dangling.
std::span<const Vector3> Mesh::GetBlendShapeDeltaVertices(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return {};
    return m_blendShapes[static_cast<std::size_t>(index)].deltaVertices;
}

// Empty for a bad index and also for a shape that was added without normals.
std::span<const Vector3> Mesh::GetBlendShapeDeltaNormals(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return {};
    return m_blendShapes[static_cast<std::size_t>(index)].deltaNormals;
}

// The checks run in order and the first problem found is the one logged; nothing is stored unless
// all of them pass.
bool Mesh::AddBlendShapeFrame(std::string_view name, float weight, std::vector<Vector3> deltaVertices,
                              std::vector<Vector3> deltaNormals) {
    std::string problem;
    if (name.empty()) {
        problem = "a blend shape needs a name";
    } else if (GetBlendShapeIndex(name) >= 0) {
        problem = fmt::format("blend shape '{}' already has its frame (one frame per shape)", name);
    } else if (!(weight > 0.0f)) {
        // The test is negated so that a NaN weight is refused too.
        problem = fmt::format("blend shape '{}' frame weight must be above 0, given {}", name, weight);
    } else if (deltaVertices.size() != m_vertices.size() ||
               (!deltaNormals.empty() && deltaNormals.size() != m_vertices.size())) {
        problem = fmt::format("blend shape '{}' given {} delta vertices and {} delta normals for {} vertices", name,
                              deltaVertices.size(), deltaNormals.size(), m_vertices.size());
    }
    if (!problem.empty()) {
        Debug::LogError("Mesh.AddBlendShapeFrame: mesh '{}': {}", Name(), problem);
        return false;
    }
    m_blendShapes.push_back({std::string(name), weight, std::move(deltaVertices), std::move(deltaNormals)});
    return true;
}

}  // namespace Engine
