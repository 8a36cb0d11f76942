// Reading files from outside with a limit: no file, device or pipe takes memory without
// bound or keeps a reader waiting for a writer, and every reader names the file and its limit.
#include "platform/data/BoundedRead.h"

#include "platform/assets/BackgroundReader.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/TempAssets.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFile.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::FileLimit;

// The words are spliced into the message, after "the most" and before "may hold".
constexpr FileLimit kTen{10, "a test file"};

TEST(BoundedRead, AFileUpToTheLimitIsReadAndALongerOneIsRefused) {
    AssetsTest::TempAssets dir;
    // The pair sits on both sides of the limit: 10 bytes still pass, 11 do not.
    dir.Write("ten.txt", "0123456789");
    dir.Write("eleven.txt", "0123456789a");
    std::string bytes;
    std::string error;
    ASSERT_TRUE(Engine::ReadBounded(dir.Root() / "ten.txt", "ten.txt", kTen, bytes, error)) << error;
    EXPECT_EQ(bytes, "0123456789");

    EXPECT_FALSE(Engine::ReadBounded(dir.Root() / "eleven.txt", "eleven.txt", kTen, bytes, error));
    EXPECT_EQ(error, "eleven.txt: more than 10 bytes, the most a test file may hold");
    // `bytes` still held the ten digits of the read before, so this shows that a refused read
    // empties it and leaves no old or partial content.
    EXPECT_TRUE(bytes.empty());
    // The words alone, without a file name. A whole number of MiB is told as such (4 << 20 is 4
    // MiB), while the limit of ten above is told in bytes.
    EXPECT_EQ(Engine::LimitProblem({std::size_t{4} << 20, "a content file"}),
              "more than 4 MiB, the most a content file may hold");
}

// Devices and pipes have no size to trust: they end at the limit, or at once without a writer.
TEST(BoundedRead, DevicesAndPipesEndAtTheLimitAndAFifoWithoutAWriterReadsAsEmpty) {
    AssetsTest::TempAssets dir;
    std::string bytes;
    std::string error;
    // This device never ends and reports no useful size, so only counting the bytes as they arrive
    // can stop the read.
    EXPECT_FALSE(Engine::ReadBounded("/dev/zero", "/dev/zero", {std::size_t{1} << 20, "a test file"}, bytes, error));
    EXPECT_EQ(error, "/dev/zero: more than 1 MiB, the most a test file may hold");

    const fs::path fifo = dir.Root() / "fifo";
    // Nobody opens the writing end. A plain blocking open for reading would wait here for ever;
    // the read must return instead, with success and no bytes.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(Engine::ReadBounded(fifo, "fifo", kTen, bytes, error)) << error;
    EXPECT_TRUE(bytes.empty());

    EXPECT_FALSE(Engine::ReadBounded(dir.Root() / "missing.json", "missing.json", kTen, bytes, error));
    EXPECT_EQ(error, "missing.json: no such file");
    EXPECT_FALSE(Engine::ReadBounded(dir.Root(), "dir", kTen, bytes, error));
    // Only the start of the message is fixed, as `rfind` with position 0 tests for a prefix; the
    // reason that follows is left open.
    EXPECT_EQ(error.rfind("dir: can't be read", 0), 0u) << error;
    // With an empty name the message has no prefix at all, not even the colon.
    EXPECT_FALSE(Engine::ReadBounded(dir.Root() / "missing.json", "", kTen, bytes, error));
    EXPECT_EQ(error, "no such file");
}

// Each reader of outside files, given a file one byte past its kind's limit (a sparse file
// of zeros), refuses it naming the file and the limit.
TEST(BoundedRead, EveryReaderOfOutsideFilesHasALimit) {
    Engine::Runtime runtime;
    AssetsTest::TempAssets dir;
    // Makes the file empty and then stretches it to one byte past the limit, 4194305 bytes for 4
    // MiB. The zeros are neither JSON nor a picture, so a reader that missed the limit would fail
    // with other words than the expected ones.
    const auto past = [&](const std::string& name, std::size_t limit) {
        dir.Write(name, "");
        fs::resize_file(dir.Root() / name, limit + 1);
        return dir.Root() / name;
    };
    // `read` is a function so that each file is made only when its case runs, and `expected` need
    // only occur somewhere in the problem.
    struct Case {
        const char* reader;
        std::function<std::string()> read;  // the first problem
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"content",
         [&] {
             const fs::path file = past("big.json", Engine::ContentLoader::kFileLimit.bytes);
             return Engine::ContentLoader().LoadPrefab(file).Joined();
         },
         "big.json: more than 4 MiB, the most a content file may hold"},
        {"catalogue",
         [&] {
             // The catalogue reader is given the folder and finds the file by its usual name, so
             // the path that `past` returns isn't needed.
             past("catalog.json", Engine::ContentLoader::kFileLimit.bytes);
             std::vector<std::string> errors;
             Assets::Catalog::Read(dir.Root(), errors);
             return errors.empty() ? std::string() : errors.front();
         },
         "catalog.json: more than 4 MiB, the most a content file may hold"},
        {"build list",
         [&] {
             past("scenes/build.json", Engine::BuildList::kFileLimit.bytes);
             // The build list also takes the folder, and its error doesn't name the file, so the
             // expected text starts at the limit.
             return Engine::BuildList::Read(dir.Root()).error;
         },
         "more than 1 MiB, the most a build list may hold"},
        {"input script",
         [&] {
             std::string error;
             Engine::InputScript::Load(past("input.json", Engine::InputScript::kFileLimit.bytes), error);
             return error;
         },
         "input.json: more than 16 MiB, the most an input script may hold"},
        {"mesh file",
         [&] {
             std::string error;
             Engine::MeshFile::Load(past("mesh.json", Engine::MeshFile::kFileLimit.bytes), error);
             return error;
         },
         "mesh.json: more than 32 MiB, the most a mesh file may hold"},
        {"picture",
         [&] {
             Engine::ImageData image;
             std::string error;
             Engine::ImageFile::ReadPng(past("picture.png", Engine::ImageFile::kFileLimit.bytes), image, error);
             return error;
         },
         "picture.png: more than 32 MiB, the most a picture may hold"},
        {"asset loader",
         [&] {
             // The size comes from the mesh file's limit while the message speaks of an asset
             // file. The case holds as long as the asset loader's limit is the same 32 MiB; a
             // change to one of them has to be followed here.
             const fs::path file = past("asset.json", Engine::MeshFile::kFileLimit.bytes);
             // The decoder does nothing but return a default result, so the limit message can only
             // come from the reading step.
             return Assets::BackgroundReader::ReadAndDecode(file, "asset.json", [](std::string, const std::string&) {
                        return Assets::DecodeResult{};
                    }).error;
         },
         "asset.json: more than 32 MiB, the most an asset file may hold"},
    };
    for (const Case& c : cases) {
        // Names the reader in a failure. The check below is an EXPECT, so one failing reader
        // doesn't hide the others.
        SCOPED_TRACE(c.reader);
        const std::string error = c.read();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
