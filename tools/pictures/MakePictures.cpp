// Writes the game's pictures into <assets>/pictures, the HUD's icons into <assets>/ui and the
// game's own icon into <assets>/icons.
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

// Makes the folders first, then writes the pictures with their guides, the two small images and
// last the icons. The exit code is 1 if a folder can't be made or a file fails to write.
int main(int argc, char** argv) {
    std::filesystem::path assets = SANDART_SOURCE_ASSETS_DIR;
    CLI::App cli{"Generate the pictures the stick uncovers, a small test pattern, the HUD's icons and the game's icon."};
    cli.add_option("assets", assets, "Content folder; pictures go to its pictures/ folder, icons to ui/, the game's icon to icons/")
        ->capture_default_str();
    // The macro returns from main itself on bad arguments or --help, so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);

    const std::filesystem::path pictures = assets / "pictures";
    const std::filesystem::path icons = assets / "ui";
    const std::filesystem::path appIcons = assets / "icons";
    if (!Tools::MakeOutputFolder(pictures) || !Tools::MakeOutputFolder(icons) || !Tools::MakeOutputFolder(appIcons)) {
        return 1;
    }
    int failures = 0;
    // A failed write is reported and counted but doesn't stop the run, so one run reports each
    // failure.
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
    // Goes up by one per picture in the book's order: heart gets 1, star 2. Inserting a picture in
    // the middle changes the grain of those after it.
    std::uint32_t seed = 1;
    for (const Tools::Picture& picture : Tools::PictureBook::All()) {
        const Engine::ImageData painted =
            picture.painter.Paint(Tools::PictureBook::kSize, Tools::PictureBook::kSize, seed++);
        write(pictures, picture.name, painted);
        write(pictures, picture.name + "_guide", Tools::PicturePainter::PaintGuide(painted));
    }
    write(pictures, "test_8x8", Tools::PictureBook::TestPattern());
    write(pictures, "grade_warm", Tools::PictureBook::WarmGrade(Tools::PictureBook::kGradeColors));
    for (const Tools::Icon& icon : Tools::IconBook::All()) write(icons, icon.name, icon.painter.Paint());
    const Tools::IconPainter appIcon = Tools::IconBook::AppIcon();
    // Each size is painted afresh from the shapes, not shrunk from a larger one, so edges fade
    // over about a pixel at 16 as at 512.
    for (int size : Tools::IconBook::kAppIconSizes) write(appIcons, "sandart_" + std::to_string(size), appIcon.Paint(size));
    return failures == 0 ? 0 : 1;
}
