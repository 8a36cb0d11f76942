// Writes the game's meshes into <assets>/meshes. The same build writes the same bytes.

#include "tools/OutputFolder.h"
#include "tools/meshes/SandMeshes.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// Builds every mesh in memory first, then makes the folder and saves them one by one. The exit
// code is 0 only when the folder exists and each save succeeded, so a calling script can rely on
// it.
int main(int argc, char** argv) {
    std::filesystem::path assets = SANDART_SOURCE_ASSETS_DIR;
    CLI::App cli{"Generate the vessel, sand, mound, stick and picture-quad meshes."};
    cli.add_option("assets", assets, "Content folder; meshes go to its meshes/ folder")->capture_default_str();
    // The macro returns from main itself on a bad argument or a help request, before anything is
    // built.
    CLI11_PARSE(cli, argc, argv);

    using Tools::SandMeshes;
    struct Output {
        std::string file;
        std::unique_ptr<Engine::Mesh> mesh;
    };
    std::vector<Output> outputs;
    outputs.push_back({"vessel.json", SandMeshes::Vessel()});
    outputs.push_back({"sand_fill_4.json", SandMeshes::SandBody("SandFill4", 0.0f, 1.0f, 4, 4)});
    // 8 stages of 2 rings give the same 16 steps up the wall as 4 stages of 4, only split into
    // finer blend shapes.
    outputs.push_back({"sand_fill_8.json", SandMeshes::SandBody("SandFill8", 0.0f, 1.0f, 8, 2)});
    // Layered sand, one set per way of splitting the inner height; a set is named after its
    // layers' tops in percent.
    struct Layers {
        std::string name;
        // Fractions of the inner height in ascending order; each layer starts at the top before
        // it, the first at 0.
        std::vector<float> tops;
    };
    const Layers sets[] = {{"backsand_layer", {0.25f, 0.5f, 0.75f, 1.0f}},
                           {"sand_layers_45_100", {0.45f, 1.0f}},
                           {"sand_layers_30_60_100", {0.3f, 0.6f, 1.0f}}};
    for (const Layers& set : sets) {
        for (int i = 0; i < static_cast<int>(set.tops.size()); ++i) {
            // About as many rings up each rising band as a quarter of the height has in sand_fill_4.
            const int rings = std::max(1, static_cast<int>(std::lround((set.tops[i] - (i > 0 ? set.tops[i - 1] : 0.0f)) * 4)));
            // The ring count is per stage, of which there are 4: a band of 0.45 gives 1.8, rounded
            // to 2, so 8 steps in all, while one of 0.3 gives 1.2, so 1 per stage and 4 in all.
            outputs.push_back({set.name + "_" + std::to_string(i) + ".json",
                               SandMeshes::LayeredSand(set.name + "_" + std::to_string(i), set.tops, i, 4, rings)});
        }
    }
    outputs.push_back({"sand_drain.json", SandMeshes::DrainingSand("SandDrain")});
    outputs.push_back({"hill.json", SandMeshes::Hill()});
    outputs.push_back({"stick.json", SandMeshes::Stick()});
    outputs.push_back({"picture_quad.json", SandMeshes::PictureQuad()});
    outputs.push_back({"reed.json", SandMeshes::Reed()});

    const std::filesystem::path folder = assets / "meshes";
    if (!Tools::MakeOutputFolder(folder)) return 1;
    int failures = 0;
    for (const Output& output : outputs) {
        std::string error;
        // A failed save is reported and counted but does not stop the loop, so one run shows all
        // the failures.
        if (output.mesh->Save(folder / output.file, error)) {
            // The index list holds three entries per triangle: the picture quad's 6 indices print
            // as 2 triangles.
            std::printf("%s: %d vertices, %zu triangles, %d blend shapes\n", (folder / output.file).generic_string().c_str(),
                        output.mesh->VertexCount(), output.mesh->Triangles().size() / 3, output.mesh->BlendShapeCount());
        } else {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
