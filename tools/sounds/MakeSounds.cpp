// Writes the game's sounds into <assets>/audio as FLAC files. The same build writes the same bytes.

#include "tools/OutputFolder.h"
#include "tools/sounds/SoundBook.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

// Renders a fixed table of sounds one at a time: each entry's SoundBook function synthesises the
// samples in memory, and the clip is then saved under the entry's file name. A failed save is
// reported and counted, and the loop goes on to the remaining sounds.
int main(int argc, char** argv) {
    std::filesystem::path assets = SANDART_SOURCE_ASSETS_DIR;
    CLI::App cli{"Generate the pour, scratch, praise, coins and level-end sounds and the music loop."};
    cli.add_option("assets", assets, "Content folder; sounds go to its audio/ folder")->capture_default_str();
    // The macro returns from main on --help or a bad argument, before any folder or file is
    // touched.
    CLI11_PARSE(cli, argc, argv);

    struct Output {
        const char* file;
        // A function pointer, so samples are synthesised only when the loop reaches the entry.
        Engine::AudioSamples (*make)();
    };
    const Output outputs[] = {{"pour.flac", Tools::SoundBook::Pour},         {"scratch.flac", Tools::SoundBook::Scratch},
                              {"praise.flac", Tools::SoundBook::Praise},     {"coins.flac", Tools::SoundBook::Coins},
                              {"level_end.flac", Tools::SoundBook::LevelEnd}, {"music.flac", Tools::SoundBook::Music}};
    const std::filesystem::path folder = assets / "audio";
    if (!Tools::MakeOutputFolder(folder)) return 1;
    int failures = 0;
    for (const Output& output : outputs) {
        std::string error;
        if (Engine::AudioClip::Save(folder / output.file, output.make(), error)) {
            std::printf("%s\n", (folder / output.file).generic_string().c_str());
        } else {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
