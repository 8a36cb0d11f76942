// The mesh file format's write side: numbers JSON cannot hold and files that can't be made
// fail with the file and the value named, and leave nothing behind.
#include "platform/engine/graphics/MeshFile.h"

#include "platform/engine/graphics/Mesh.h"

#include <gtest/gtest.h>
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
