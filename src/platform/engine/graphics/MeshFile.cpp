/*
 * Turns mesh JSON into a Mesh and a Mesh back into JSON. Loading reads the file, replaces long
 * base64 strings by short marks, parses what remains and walks the parsed document once, fetching
 * the digits behind each mark from the original text. The vertex count found first fixes the
 * length the other per-vertex arrays must have, and a problem ends the load with a null result and
 * a message. Writing goes the other way: values are flattened, packed as base64 and appended to
 * one growing string, which is handed over or saved only when it is whole.
 */
#include "platform/engine/graphics/MeshFile.h"

#include "platform/data/JsonSyntax.h"
#include "platform/engine/graphics/Mesh.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <span>
#include <vector>

namespace Engine {
namespace {

using Json = nlohmann::json;

const char* const kUVKeys[Mesh::kUVChannels] = {"uv", "uv1", "uv2", "uv3"};

// A character's position is its 6-bit value: 'A' is 0, 'a' is 26, '0' is 52 and '/' is 63. The
// encoder indexes this string and the decoding table is built from it, so the order must stay as
// it is.
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 64;
// Each character's digit, or kNotBase64: a lookup per character where a search was most of a read.
constexpr std::array<std::uint8_t, 256> kDigits = [] {
    std::array<std::uint8_t, 256> digits{};
    digits.fill(kNotBase64);
    for (std::size_t i = 0; i < kBase64.size(); ++i) digits[static_cast<unsigned char>(kBase64[i])] = static_cast<std::uint8_t>(i);
    return digits;
}();

// A compact array: its 32-bit little-endian values, base64 with padding.
std::string Base64Of(std::span<const std::uint32_t> values) {
    std::string bytes;
    bytes.reserve(values.size() * 4);
    for (std::uint32_t v : values) {
        // Shifting out the low byte first gives little-endian order whatever the machine's own
        // order is: 1.0f has the bits 0x3F800000 and becomes the bytes 00 00 80 3F.
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((v >> (8 * b)) & 0xffu);
    }
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Up to three bytes are packed into a 24-bit group and taken out as four 6-bit digits.
        // Missing bytes stay zero and their characters become '='. The four bytes of 1.0f give
        // "AACA" for the first three and "Pw==" for the last.
        std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (left > 1) chunk |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kBase64[(chunk >> 18) & 63];
        out += kBase64[(chunk >> 12) & 63];
        out += left > 1 ? kBase64[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kBase64[chunk & 63] : '=';
    }
    return out;
}

// The 32-bit little-endian values of a compact array; false when it is not base64 of whole values.
bool ValuesOf(std::string_view text, std::vector<std::uint32_t>& out) {
    if (text.size() % 4 != 0) return false;
    std::string bytes(text.size() / 4 * 3, '\0');
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            std::uint8_t digit = 0;
            // '=' counts as padding only in the last two places of the final group. After one,
            // just another '=' may follow, so "AA=A" is refused. Padding adds a zero digit to keep
            // the other digits at their places in the group.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
            } else if (padding > 0 || (digit = kDigits[static_cast<unsigned char>(c)]) == kNotBase64) {
                return false;
            }
            chunk = chunk << 6 | static_cast<std::uint32_t>(digit);
        }
        bytes[size++] = static_cast<char>((chunk >> 16) & 0xffu);
        // One '=' means the group holds two bytes, two mean it holds one: "Pw==" yields just 3F.
        if (padding < 2) bytes[size++] = static_cast<char>((chunk >> 8) & 0xffu);
        if (padding < 1) bytes[size++] = static_cast<char>(chunk & 0xffu);
    }
    bytes.resize(size);
    // Valid base64 can still end inside a value, since a value is four bytes: "AACA" decodes to
    // three bytes and is refused.
    if (bytes.size() % 4 != 0) return false;
    out.resize(bytes.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t v = 0;
        for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<std::uint8_t>(bytes[i * 4 + static_cast<std::size_t>(b)]);
        out[i] = v;
    }
    return true;
}

// A compact array is a long string of base64 digits, which the JSON parse would copy a
// character at a time. The parse reads the text with each long string value of nothing but
// digits cut out and a mark left in its place (kMark and its number); the reader takes the
// digits from the text as written. A text that holds the mark itself is parsed whole.
constexpr char kMark = '\x01';
// The mark as spelled in JSON source. JSON allows no raw control character inside a string, so the
// mark has to go in as an escape, which the parse turns into the single character kMark.
constexpr std::string_view kMarkInJson = "\\u0001";
// Twelve values are 48 bytes, hence 64 digits, and are cut; eleven make 60 digits and are left to
// the parse.
constexpr std::size_t kShortestCut = 64;

// The views point into the text given to CutCompactArrays, so that text must outlive this struct
// and whatever reads through it.
struct CutText {
    std::string text;                   // what the parse reads
    std::vector<std::string_view> cut;  // the digits each mark stands for, in the text as written
};

bool IsBase64Digit(char c) { return kDigits[static_cast<unsigned char>(c)] != kNotBase64 || c == '='; }

// False (nothing cut) when the text has no such string, or holds the mark, or a string that does
// not end. Only what the JSON parse would take for a whole string is cut, so the cut text parses
// exactly when the text does.
bool CutCompactArrays(std::string_view json, CutText& out) {
    // A mark already in the text could not be told from one put in here, and Text would take what
    // follows it as an index into the cuts.
    if (json.find(kMarkInJson) != std::string_view::npos) return false;
    std::size_t copied = 0;
    for (std::size_t at = json.find('"'); at != std::string_view::npos; at = json.find('"', at)) {
        std::size_t end = at + 1;
        bool digits = true;
        while (end < json.size() && json[end] != '"') {
            if (json[end] == '\\') {
                digits = false;
                // Skips the escaped character, so that an escaped quote doesn't end the string.
                ++end;
            } else if (!IsBase64Digit(json[end])) {
                digits = false;
            }
            ++end;
        }
        if (end >= json.size()) return false;
        // A string followed by a colon is an object key. Keys stay, however long, because they are
        // looked up and checked by name.
        const std::size_t next = json.find_first_not_of(" \t\n\r", end + 1);
        const bool isKey = next != std::string_view::npos && json[next] == ':';
        if (digits && !isKey && end - at - 1 >= kShortestCut) {
            out.text.append(json.substr(copied, at + 1 - copied));
            out.text += fmt::format("\\u0001{}", out.cut.size());
            out.cut.push_back(json.substr(at + 1, end - at - 1));
            copied = end;
        }
        at = end + 1;
    }
    if (out.cut.empty()) return false;
    out.text.append(json.substr(copied));
    return true;
}

// One pass of a mesh file; the first problem stops it.
class MeshReader {
public:
    // Keeps references to the document, the error string and the cuts, so all three must outlive
    // the reader; the file name is copied.
    MeshReader(const Json& doc, std::string_view fileName, std::string& error, const std::vector<std::string_view>& cut)
        : m_doc(doc), m_file(fileName), m_error(error), m_cut(cut) {}

    bool Fail(const std::string& problem) {
        m_error = m_file + ": " + problem;
        return false;
    }
    std::unique_ptr<Mesh> Nothing(const std::string& problem) {
        Fail(problem);
        return nullptr;
    }

    bool Numbers(const Json& v, const std::string& key, std::vector<float>& out) {
        if (v.is_string()) {
            std::vector<std::uint32_t> bits;
            if (!ValuesOf(Text(v), bits)) {
                return Fail("\"" + key + "\" must be base64 of 32-bit little-endian floats");
            }
            out.resize(bits.size());
            for (std::size_t i = 0; i < bits.size(); ++i) {
                out[i] = std::bit_cast<float>(bits[i]);
                // Four arbitrary bytes can be the bits of an infinity or a NaN, so decoded floats
                // are checked one by one.
                if (!std::isfinite(out[i])) return Fail("\"" + key + "\"[" + std::to_string(i) + "] is not a finite number");
            }
            return true;
        }
        if (!v.is_array()) return Fail("\"" + key + "\" must be an array of numbers or base64 of floats");
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return Fail("\"" + key + "\"[" + std::to_string(i) + "] must be a number");
            out[i] = v[i].get<float>();
        }
        return true;
    }

    // `per` numbers per vertex, for every vertex.
    bool Check(const std::string& key, std::size_t size, std::size_t per, std::size_t vertices) {
        if (size == per * vertices) return true;
        return Fail("\"" + key + "\" has " + std::to_string(size) + " numbers; expected " + std::to_string(per) +
                    " per vertex (" + std::to_string(per * vertices) + " for " + std::to_string(vertices) + " vertices)");
    }

    bool Vectors(const Json& v, const std::string& key, std::size_t vertices, std::vector<Vector3>& out) {
        std::vector<float> f;
        if (!Numbers(v, key, f) || !Check(key, f.size(), 3, vertices)) return false;
        out.resize(vertices);
        for (std::size_t i = 0; i < vertices; ++i) out[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
        return true;
    }

    // Both forms must hold whole triangles and refer to existing vertices, so with 4 vertices an
    // index of 4 is refused. `key` is used only in messages and may be a path such as
    // submeshes[1].
    bool Indices(const Json& v, const std::string& key, std::size_t vertices, std::vector<int>& out) {
        if (v.is_string()) {
            std::vector<std::uint32_t> values;
            if (!ValuesOf(Text(v), values)) {
                return Fail("\"" + key + "\" must be base64 of 32-bit little-endian vertex indices");
            }
            if (values.size() % 3 != 0) {
                return Fail("\"" + key + "\" has " + std::to_string(values.size()) + " indices, not a multiple of 3");
            }
            out.resize(values.size());
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The signed cast in the message makes the upper bound read -1 when there are no
                // vertices, where an unsigned subtraction would wrap to a huge number.
                if (values[i] >= vertices) {
                    return Fail("\"" + key + "\"[" + std::to_string(i) + "] must be a vertex index 0.." +
                                std::to_string(static_cast<std::int64_t>(vertices) - 1) + ", found " + std::to_string(values[i]));
                }
                out[i] = static_cast<int>(values[i]);
            }
            return true;
        }
        if (!v.is_array()) return Fail("\"" + key + "\" must be an array of vertex indices or base64 of them");
        if (v.size() % 3 != 0) return Fail("\"" + key + "\" has " + std::to_string(v.size()) + " indices, not a multiple of 3");
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The type test comes first because get would throw on a string and would cut 1.5 down
            // to 1. An unsigned number above the int64 range turns negative in the conversion and
            // is refused by the test against 0.
            if (!v[i].is_number_integer() || v[i].get<std::int64_t>() < 0 ||
                v[i].get<std::int64_t>() >= static_cast<std::int64_t>(vertices)) {
                return Fail("\"" + key + "\"[" + std::to_string(i) + "] must be a vertex index 0.." +
                            std::to_string(static_cast<std::int64_t>(vertices) - 1) + ", found " + v[i].dump());
            }
            out[i] = v[i].get<int>();
        }
        return true;
    }

    // Checks the header first, then reads the vertices so that `n` is known before anything is
    // checked against it. The helpers set the message themselves, so a failed helper is followed
    // by a plain null. The half-built mesh is owned here and goes away on an early return.
    std::unique_ptr<Mesh> Build() {
        static const char* const kKnown[] = {"schema", "kind", "name", "vertices", "normals", "uv", "uv1", "uv2",
                                             "uv3", "colors", "triangles", "submeshes", "blendShapes"};
        if (!m_doc.is_object()) return Nothing("expected a JSON object with \"schema\" and \"kind\"");
        for (const auto& [key, value] : m_doc.items()) {
            // Unknown keys are refused rather than skipped, so a misspelt optional key such as
            // "normal" is reported and not silently lost. A new key has to be added to kKnown as
            // well as read below.
            if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
                return Nothing("unknown key \"" + key + "\"");
            }
        }
        auto schema = m_doc.find("schema");
        if (schema == m_doc.end() || !schema->is_number_integer() || schema->get<std::int64_t>() != MeshFile::kSchemaVersion) {
            return Nothing("unsupported or missing \"schema\" (this build reads schema " +
                           std::to_string(MeshFile::kSchemaVersion) + ")");
        }
        auto kind = m_doc.find("kind");
        if (kind == m_doc.end() || *kind != "mesh") return Nothing("expected \"kind\": \"mesh\"");

        auto mesh = std::make_unique<Mesh>();
        mesh->SetName(std::filesystem::path(m_file).stem().string());
        if (auto name = m_doc.find("name"); name != m_doc.end()) {
            if (!name->is_string()) return Nothing("\"name\" must be a string");
            mesh->SetName(std::string(Text(*name)));
        }

        auto verticesNode = m_doc.find("vertices");
        if (verticesNode == m_doc.end()) return Nothing("missing \"vertices\"");
        std::vector<float> f;
        if (!Numbers(*verticesNode, "vertices", f)) return nullptr;
        if (f.size() % 3 != 0) {
            return Nothing("\"vertices\" has " + std::to_string(f.size()) + " numbers, not 3 per vertex");
        }
        const std::size_t n = f.size() / 3;
        std::vector<Vector3> vertices(n);
        for (std::size_t i = 0; i < n; ++i) vertices[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
        mesh->SetVertices(std::move(vertices));

        if (auto normals = m_doc.find("normals"); normals != m_doc.end()) {
            std::vector<Vector3> values;
            if (!Vectors(*normals, "normals", n, values)) return nullptr;
            mesh->SetNormals(std::move(values));
        }
        for (int channel = 0; channel < Mesh::kUVChannels; ++channel) {
            auto uv = m_doc.find(kUVKeys[channel]);
            if (uv == m_doc.end()) continue;
            const std::string key = kUVKeys[channel];
            if (!Numbers(*uv, key, f)) return nullptr;
            // The component count is inferred from the length: with 3 vertices, 12 numbers mean
            // four each and 6 mean two. Another length, such as 7, falls to 2 and then fails
            // Check. With two, z and w are filled with zero.
            const std::size_t per = n > 0 && f.size() == n * 4 ? 4 : 2;
            if (!Check(key, f.size(), per, n)) return nullptr;
            std::vector<Vector4> values(n);
            for (std::size_t i = 0; i < n; ++i) {
                values[i] = per == 4 ? Vector4(f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3])
                                     : Vector4(f[i * 2], f[i * 2 + 1], 0.0f, 0.0f);
            }
            mesh->SetUVs(channel, std::span<const Vector4>(values));
        }
        if (auto colors = m_doc.find("colors"); colors != m_doc.end()) {
            if (!Numbers(*colors, "colors", f) || !Check("colors", f.size(), 4, n)) return nullptr;
            std::vector<Color> values(n);
            for (std::size_t i = 0; i < n; ++i) values[i] = {f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]};
            mesh->SetColors(std::move(values));
        }

        auto triangles = m_doc.find("triangles");
        auto submeshes = m_doc.find("submeshes");
        if (triangles != m_doc.end() && submeshes != m_doc.end()) {
            return Nothing("give \"triangles\" (one submesh) or \"submeshes\", not both");
        }
        if (triangles != m_doc.end()) {
            std::vector<int> indices;
            if (!Indices(*triangles, "triangles", n, indices)) return nullptr;
            mesh->SetTriangles(std::move(indices));
        }
        if (submeshes != m_doc.end()) {
            if (!submeshes->is_array() || submeshes->empty()) {
                return Nothing("\"submeshes\" must be a non-empty array of index arrays");
            }
            // The count is set before any indices, so each array goes to a submesh number already
            // announced to the mesh.
            mesh->SetSubMeshCount(static_cast<int>(submeshes->size()));
            for (std::size_t s = 0; s < submeshes->size(); ++s) {
                std::vector<int> indices;
                if (!Indices((*submeshes)[s], "submeshes[" + std::to_string(s) + "]", n, indices)) return nullptr;
                mesh->SetTriangles(std::move(indices), static_cast<int>(s));
            }
        }

        if (auto shapes = m_doc.find("blendShapes"); shapes != m_doc.end()) {
            if (!shapes->is_array()) return Nothing("\"blendShapes\" must be an array");
            for (std::size_t s = 0; s < shapes->size(); ++s) {
                if (!ReadBlendShape((*shapes)[s], "blendShapes[" + std::to_string(s) + "]", n, *mesh)) return nullptr;
            }
        }
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    // Checks one shape and adds it to the mesh as a single frame, once all its parts have been
    // read. `at` is its path, such as blendShapes[2], and appears in each message.
    bool ReadBlendShape(const Json& shape, const std::string& at, std::size_t n, Mesh& mesh) {
        if (!shape.is_object()) return Fail(at + " must be an object");
        for (const auto& [key, value] : shape.items()) {
            if (key != "name" && key != "weight" && key != "deltaVertices" && key != "deltaNormals") {
                return Fail(at + ": unknown key \"" + key + "\"");
            }
        }
        auto name = shape.find("name");
        if (name == shape.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            return Fail(at + " needs a \"name\" string");
        }
        const std::string shapeName(Text(*name));
        // Earlier shapes are already in the mesh, so asking it finds a name repeated within the
        // file.
        if (mesh.GetBlendShapeIndex(shapeName) >= 0) {
            return Fail(at + ": a second blend shape named \"" + shapeName + "\"");
        }
        float weight = 100.0f;
        if (auto w = shape.find("weight"); w != shape.end()) {
            if (!w->is_number() || !(w->get<float>() > 0.0f)) return Fail(at + ".weight must be a number above 0");
            weight = w->get<float>();
        }
        auto deltas = shape.find("deltaVertices");
        if (deltas == shape.end()) return Fail(at + " needs \"deltaVertices\"");
        std::vector<Vector3> deltaVertices;
        // Stays empty when the shape has no "deltaNormals", and is passed on that way.
        std::vector<Vector3> deltaNormals;
        if (!Vectors(*deltas, at + ".deltaVertices", n, deltaVertices)) return false;
        if (auto normals = shape.find("deltaNormals"); normals != shape.end()) {
            if (!Vectors(*normals, at + ".deltaNormals", n, deltaNormals)) return false;
        }
        mesh.AddBlendShapeFrame(shapeName, weight, std::move(deltaVertices), std::move(deltaNormals));
        return true;
    }

    // A string's text; a mark stands for what was cut out.
    std::string_view Text(const Json& v) const {
        const std::string& text = v.get_ref<const std::string&>();
        // With no cuts the string is taken as it is, even if it starts with the mark character,
        // since a text that held the mark was parsed whole.
        if (m_cut.empty() || text.size() < 2 || text[0] != kMark) return text;
        std::size_t index = 0;
        // Reads the decimal number after the mark: for "12" the index goes to 1, then 12. With
        // cuts present, marks come only from CutCompactArrays, which numbers them in the order of
        // m_cut.
        for (std::size_t i = 1; i < text.size(); ++i) index = index * 10 + static_cast<std::size_t>(text[i] - '0');
        return m_cut[index];
    }

    const Json& m_doc;
    std::string m_file;
    std::string& m_error;
    const std::vector<std::string_view>& m_cut;
};

// The floats' bits, compact: read back without a parse per number.
bool AppendNumbers(std::string& out, const char* key, std::span<const float> values, std::string& error) {
    std::vector<std::uint32_t> bits(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The index in the message counts floats, not vertices: "vertices"[4] is the y of vertex
        // 1. Nothing of this array has been appended yet, and the file name is left for Save to
        // add.
        if (!std::isfinite(values[i])) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] is not a finite number";
            return false;
        }
        bits[i] = std::bit_cast<std::uint32_t>(values[i]);
    }
    // The entry starts with its own comma, so something must already stand before it in the same
    // object. Write puts the header, or a shape's name and weight, there.
    fmt::format_to(std::back_inserter(out), ",\n  \"{}\": \"{}\"", key, Base64Of(bits));
    return true;
}

std::vector<float> Floats(std::span<const Vector3> values) {
    std::vector<float> f;
    f.reserve(values.size() * 3);
    for (const Vector3& v : values) f.insert(f.end(), {v.x, v.y, v.z});
    return f;
}

std::vector<float> Floats(std::span<const Color> values) {
    std::vector<float> f;
    f.reserve(values.size() * 4);
    for (const Color& c : values) f.insert(f.end(), {c.r, c.g, c.b, c.a});
    return f;
}

// Lets the JSON library quote and escape the text. Bytes that aren't valid UTF-8 are replaced,
// where the default handler would throw.
std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Appends the bare value without key or comma, so it serves both "triangles" and the elements of
// "submeshes".
void AppendIndices(std::string& out, const std::vector<int>& indices) {
    const std::vector<std::uint32_t> values(indices.begin(), indices.end());
    fmt::format_to(std::back_inserter(out), "\"{}\"", Base64Of(values));
}

}  // namespace

std::unique_ptr<Mesh> MeshFile::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    const std::string name = file.generic_string();
    if (!ReadBounded(file, name, kFileLimit, text, error)) return nullptr;
    return Read(text, name, error);
}

// Parses the cut text when something was cut, and the whole text otherwise. The cuts are views
// into `json`, so Build has to finish while the caller's text still exists.
std::unique_ptr<Mesh> MeshFile::Read(std::string_view json, std::string_view fileName, std::string& error) {
    CutText cut;
    const bool isCut = CutCompactArrays(json, cut);
    Json doc;
    if (std::string problem; !ParseJson(isCut ? std::string_view(cut.text) : json, doc, problem)) {
        // The message names the line and column of the text as written.
        if (isCut) {
            // Marks shorten lines, so a column in the cut text would not match the file. A second
            // parse of the full text, paid for only on failure, gives the right place.
            problem.clear();
            ParseJson(json, doc, problem);
        }
        error = std::string(fileName) + ": " + problem;
        return nullptr;
    }
    return MeshReader(doc, fileName, error, cut.cut).Build();
}

// Builds in a local string and moves it to `out` at the end, so a failure leaves `out` as it was.
// Optional arrays that are empty are left out, since the reader would refuse an empty one for a
// mesh with vertices.
bool MeshFile::Write(const Mesh& mesh, std::string& out, std::string& error) {
    std::string text = fmt::format("{{\n  \"schema\": {},\n  \"kind\": \"mesh\",\n  \"name\": {}", kSchemaVersion,
                                   Quoted(mesh.Name()));
    if (!AppendNumbers(text, "vertices", Floats(mesh.Vertices()), error)) return false;
    if (!mesh.Normals().empty() && !AppendNumbers(text, "normals", Floats(mesh.Normals()), error)) return false;
    std::vector<Vector4> uvs;
    for (int channel = 0; channel < Mesh::kUVChannels; ++channel) {
        mesh.GetUVs(channel, uvs);
        if (uvs.empty()) continue;
        // Two numbers per vertex unless a channel uses z or w.
        const bool wide = std::any_of(uvs.begin(), uvs.end(), [](const Vector4& v) { return v.z != 0.0f || v.w != 0.0f; });
        std::vector<float> f;
        f.reserve(uvs.size() * (wide ? 4 : 2));
        for (const Vector4& v : uvs) {
            f.insert(f.end(), {v.x, v.y});
            if (wide) f.insert(f.end(), {v.z, v.w});
        }
        if (!AppendNumbers(text, kUVKeys[channel], f, error)) return false;
    }
    if (!mesh.Colors().empty() && !AppendNumbers(text, "colors", Floats(mesh.Colors()), error)) return false;
    // A single submesh takes the flat key; the reader refuses a file that has both.
    if (mesh.SubMeshCount() == 1) {
        text += ",\n  \"triangles\": ";
        AppendIndices(text, mesh.GetTriangles(0));
    } else {
        text += ",\n  \"submeshes\": [";
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            if (s > 0) text += ',';
            AppendIndices(text, mesh.GetTriangles(s));
        }
        text += ']';
    }
    if (mesh.BlendShapeCount() > 0) {
        text += ",\n  \"blendShapes\": [";
        for (int s = 0; s < mesh.BlendShapeCount(); ++s) {
            fmt::format_to(std::back_inserter(text), "{}\n {{\n  \"name\": {},\n  \"weight\": {}", s == 0 ? "" : ",",
                           Quoted(mesh.GetBlendShapeName(s)), mesh.GetBlendShapeFrameWeight(s));
            if (!AppendNumbers(text, "deltaVertices", Floats(mesh.GetBlendShapeDeltaVertices(s)), error)) return false;
            const std::span<const Vector3> deltaNormals = mesh.GetBlendShapeDeltaNormals(s);
            if (!deltaNormals.empty() && !AppendNumbers(text, "deltaNormals", Floats(deltaNormals), error)) return false;
            text += "\n }";
        }
        text += ']';
    }
    text += "\n}\n";
    out = std::move(text);
    return true;
}

// Makes the whole text before opening the file, because opening truncates it: a mesh that Write
// refuses leaves an existing file untouched.
bool MeshFile::Save(const Mesh& mesh, const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!Write(mesh, text, error)) {
        error = file.generic_string() + ": " + error;
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = file.generic_string() + ": can't be written";
        return false;
    }
    return true;
}

}  // namespace Engine
