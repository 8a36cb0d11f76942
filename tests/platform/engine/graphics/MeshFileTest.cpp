// The mesh file format: the compact arrays read as the numbers they stand for, long ones cut
// out of the text before its parse; numbers JSON cannot hold and files that can't be made fail
// with the file and the value named, and leave nothing behind.
#include "platform/engine/graphics/MeshFile.h"

#include "platform/data/JsonSyntax.h"
#include "platform/engine/graphics/Mesh.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Mesh;
using Engine::MeshFile;
using Engine::Vector3;

TEST(MeshFile, CompactArraysReadAsTheNumbersTheyStandForAndWriteBack) {
    // One triangle with a blend shape, as numbers; the same through Write, which is compact.
    const std::string numbers = R"({"schema": 1, "kind": "mesh", "name": "Tri",
        "vertices": [0, 0, 0, 1.5, 0, 0, 0, -0.0932, 2], "uv": [0, 0, 1, 0, 0, 1], "triangles": [0, 2, 1],
        "blendShapes": [{"name": "Up", "deltaVertices": [0, 1, 0, 0, 1, 0, 0, 0.25, 0]}]})";
    std::string error;
    const std::unique_ptr<Mesh> fromNumbers = MeshFile::Read(numbers, "tri.json", error);
    ASSERT_NE(fromNumbers, nullptr) << error;
    std::string compact;
    ASSERT_TRUE(MeshFile::Write(*fromNumbers, compact, error)) << error;
    EXPECT_EQ(compact.find("[0,"), std::string::npos) << compact;  // no number is written as text
    const std::unique_ptr<Mesh> fromCompact = MeshFile::Read(compact, "tri.json", error);
    ASSERT_NE(fromCompact, nullptr) << error;
    ASSERT_EQ(fromCompact->Vertices().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fromCompact->Vertices()[i].x, fromNumbers->Vertices()[i].x);
        EXPECT_EQ(fromCompact->Vertices()[i].y, fromNumbers->Vertices()[i].y);
        EXPECT_EQ(fromCompact->Vertices()[i].z, fromNumbers->Vertices()[i].z);
        EXPECT_EQ(fromCompact->GetBlendShapeDeltaVertices(0)[i].y, fromNumbers->GetBlendShapeDeltaVertices(0)[i].y);
    }
    EXPECT_EQ(fromCompact->GetTriangles(0), fromNumbers->GetTriangles(0));
    std::string again;
    ASSERT_TRUE(MeshFile::Write(*fromCompact, again, error));
    EXPECT_EQ(again, compact);
}

TEST(MeshFile, ACompactArrayThatIsNotBase64OfWholeValuesIsRefusedWithItsKey) {
    const struct {
        const char* vertices;
        const char* triangles;
        std::string error;
    } cases[] = {
        {"\"AAAA\"", "[0, 0, 0]", "\"vertices\" must be base64 of 32-bit little-endian floats"},    // 3 bytes
        {"\"AAAAAAA=\"", "[0, 0, 0]", "\"vertices\" must be base64 of 32-bit little-endian floats"},  // 5 bytes
        {"\"AAAAAA==\"", "[0, 0, 0]", "\"vertices\" has 1 numbers"},                                 // 1 float
        {"\"AAAAAAAAAAAA*AAA\"", "[0, 0, 0]", "\"vertices\" must be base64"},
        {"\"AACAfwAAAAAAAAAA\"", "[0, 0, 0]", "\"vertices\"[0] is not a finite number"},           // +inf
        {"[0, 0, 0]", "\"AQAAAAAAAAAAAAAA\"", "\"triangles\"[0] must be a vertex index 0..0, found 1"},
        {"[0, 0, 0]", "\"AAAAAA==\"", "\"triangles\" has 1 indices, not a multiple of 3"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"schema": 1, "kind": "mesh", "vertices": )") + c.vertices +
                                 R"(, "triangles": )" + c.triangles + "}";
        std::string error;
        EXPECT_EQ(MeshFile::Read(text, "bad.json", error), nullptr) << text;
        EXPECT_NE(error.find("bad.json: " + c.error), std::string::npos) << text << "\n" << error;
    }
}

// Long compact arrays are cut out of the text before its JSON parse: what the reader gets and
// what a message names are those of the text as written.
TEST(MeshFile, LongCompactArraysReadAsWrittenAndMessagesNameThePlaceInTheFile) {
    const std::string digits(96, 'A');  // 18 zero floats: six vertices
    const auto meshNamed = [&](const std::string& nameJson) {
        return R"({"schema": 1, "kind": "mesh", "name": )" + nameJson + R"(, "vertices": ")" + digits +
               R"(", "blendShapes": [{"name": "Up", "deltaVertices": ")" + digits + R"("}])";
    };
    const struct {
        std::string nameJson;
        std::string name;
    } names[] = {
        {"\"" + std::string(70, 'B') + "\"", std::string(70, 'B')},  // nothing but base64 digits
        {R"("\u00010")", std::string("\x01") + "0"},                  // what a cut leaves in its place
    };
    for (const auto& n : names) {
        std::string error;
        const std::unique_ptr<Mesh> read = MeshFile::Read(meshNamed(n.nameJson) + "}", "long.json", error);
        ASSERT_NE(read, nullptr) << error;
        EXPECT_EQ(read->Name(), n.name);
        EXPECT_EQ(read->Vertices().size(), 6u);
        EXPECT_EQ(read->GetBlendShapeDeltaVertices(0).size(), 6u);
    }

    // A stray character on the line of two cut arrays, past them.
    const std::string bad = meshNamed("\"Tri\"") + " x}";
    nlohmann::json doc;
    std::string expected;
    ASSERT_FALSE(Engine::ParseJson(bad, doc, expected));
    std::string error;
    EXPECT_EQ(MeshFile::Read(bad, "long.json", error), nullptr);
    EXPECT_EQ(error, "long.json: " + expected);
}

// The index in each message counts single numbers in the flat array, not vertices. The y of vertex
// 1 is 1 * 3 + 1 = 4, the red of colour 2 is 2 * 4 + 0 = 8, and the z of normal delta 1 is 1 * 3 +
// 2 = 5.
TEST(MeshFile, SaveRefusesNumbersJsonCannotHoldAndWritesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Applied to a mesh that is otherwise valid, so the one bad number is the only reason to
        // fail.
        std::function<void(Mesh&)> spoil;
        std::string fragment;
    };
    const Case cases[] = {
        {[&](Mesh& m) { m.SetVertices({{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}); }, "\"vertices\"[4] is not a finite number"},
        {[&](Mesh& m) { m.SetColors({{1, 1, 1, 1}, {1, 1, 1, 1}, {inf, 1, 1, 1}}); }, "\"colors\"[8] is not a finite number"},
        {[&](Mesh& m) {
             m.AddBlendShapeFrame("Fill", 100, std::vector<Vector3>(3), {{0, 0, 0}, {0, 0, -inf}, {0, 0, 0}});
         },
         "\"deltaNormals\"[5] is not a finite number"},
    };
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path path = fs::temp_directory_path() / ("sandart-meshfile-" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh.SetTriangles({0, 1, 2});
        c.spoil(mesh);
        std::string error;
        EXPECT_FALSE(MeshFile::Save(mesh, path, error));
        EXPECT_EQ(error, path.generic_string() + ": " + c.fragment);
        EXPECT_FALSE(fs::exists(path)) << c.fragment;
        // Clears up if the check above failed, so a leftover file can't spoil the next case;
        // removing a missing file is not an error.
        fs::remove(path);
    }
}

TEST(MeshFile, SaveIntoAMissingFolderNamesTheFile) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // The folder is deliberately never created: Save reports the failure and does not make parent
    // folders.
    const fs::path path = fs::temp_directory_path() / ("sandart-no-folder-" + std::to_string(getpid())) / "Mesh.json";
    std::string error;
    EXPECT_FALSE(MeshFile::Save(mesh, path, error));
    EXPECT_EQ(error, path.generic_string() + ": can't be written");
}

}  // namespace
