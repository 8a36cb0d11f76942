// Writes the game's pictures into <assets>/pictures and the HUD's icons into <assets>/ui.
// The same build writes the same bytes.

#include "tools/OutputFolder.h"
#include "tools/pictures/IconBook.h"
#include "tools/pictures/PictureBook.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::filesystem::path assets = SANDART_SOURCE_ASSETS_DIR;
    CLI::App cli{"Generate the pictures the stick uncovers, a small test pattern and the HUD's icons."};
    cli.add_option("assets", assets, "Content folder; pictures go to its pictures/ folder, icons to ui/")
        ->capture_default_str();
    // On bad arguments or a request for help this returns from main, before a folder is made.
    CLI11_PARSE(cli, argc, argv);

    const std::filesystem::path pictures = assets / "pictures";
    const std::filesystem::path icons = assets / "ui";
    if (!Tools::MakeOutputFolder(pictures) || !Tools::MakeOutputFolder(icons)) return 1;
    int failures = 0;
    // A failed write is reported and counted but does not stop the run, so the remaining images
    // are still tried.
    auto write = [&](const std::filesystem::path& folder, const std::string& name, const Engine::ImageData& image) {
        const std::filesystem::path file = folder / (name + ".png");
        std::string error;
        if (Engine::ImageFile::WritePng(file, image, error)) {
            std::printf("%s: %d x %d\n", file.generic_string().c_str(), image.width, image.height);
        } else {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    };
    // Each picture takes the next seed in book order, heart 1, star 2 and so on, so a picture
    // inserted in the middle changes the grain of those after it.
    std::uint32_t seed = 1;
    for (const Tools::Picture& picture : Tools::PictureBook::All()) {
        const Engine::ImageData painted =
            picture.painter.Paint(Tools::PictureBook::kSize, Tools::PictureBook::kSize, seed++);
        write(pictures, picture.name, painted);
        // The guide is made from the same painted pixels as the picture, so the two match in size
        // and edge.
        write(pictures, picture.name + "_guide", Tools::PicturePainter::PaintGuide(painted));
    }
    write(pictures, "test_8x8", Tools::PictureBook::TestPattern());
    for (const Tools::Icon& icon : Tools::IconBook::All()) write(icons, icon.name, icon.painter.Paint());
    // The exit code tells only whether something failed, not how many files did.
    return failures == 0 ? 0 : 1;
}
