/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified API, with file versions
 * layered on the in-memory ones. Reading goes from a size-limited file read to DecodePng; writing
 * goes from EncodePng to the stream. Each step returns false and fills the error string, and the
 * file versions put the path in front of codec errors.
 */
#include "platform/engine/graphics/ImageFile.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace Engine {
namespace {

// A limit on the area, not on each side: 268,435,456 pixels, or 1 GiB at four bytes each. A 32768
// x 8192 image just fits.
constexpr std::uint64_t kMaxPixels = 16384ull * 16384ull;

static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes to share libpng's RGBA layout");

// libpng's simplified API: no callbacks or longjmp on our side; failures come back in `message`.
struct PngImage {
    // libpng needs this struct zeroed, with the version set, before its first call. The destructor
    // frees libpng's state on every return path, and copying is deleted because two copies would
    // free the same state.
    png_image image;
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

bool ImageFile::DecodePng(std::span<const std::uint8_t> bytes, ImageData& out, std::string& error) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG image: ") + png.image.message;
        return false;
    }
    // A hostile header must not make us allocate without bound: 16384 x 16384 at most.
    if (static_cast<std::uint64_t>(png.image.width) * png.image.height > kMaxPixels) {
        error = "the PNG image is too large (" + std::to_string(png.image.width) + " x " +
                std::to_string(png.image.height) + ")";
        return false;
    }
    // Set between the begin and finish calls: begin fills in the file's own format, and
    // overwriting it makes finish convert to RGBA.
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(png.image.width) * png.image.height);
    // A row stride of 0 means tightly packed rows, top first. No background colour is needed
    // because the output keeps its alpha.
    if (!png_image_finish_read(&png.image, nullptr, reinterpret_cast<png_bytep>(pixels.data()), 0, nullptr)) {
        error = std::string("the PNG image can't be decoded: ") + png.image.message;
        return false;
    }
    // The output is touched only after a full decode, so a failure leaves the caller's image as it
    // was.
    out.width = static_cast<int>(png.image.width);
    out.height = static_cast<int>(png.image.height);
    out.pixels = std::move(pixels);
    return true;
}

bool ImageFile::EncodePng(const ImageData& image, std::vector<std::uint8_t>& out, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "an empty image can't be written as PNG";
        return false;
    }
    // libpng gets a bare pointer and reads width * height pixels from it, so a shorter vector
    // would be read past its end.
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        error = "the image has " + std::to_string(image.pixels.size()) + " pixels for " + std::to_string(image.width) +
                " x " + std::to_string(image.height);
        return false;
    }
    PngImage png;
    png.image.width = static_cast<png_uint_32>(image.width);
    png.image.height = static_cast<png_uint_32>(image.height);
    png.image.format = PNG_FORMAT_RGBA;
    const auto* data = reinterpret_cast<const png_byte*>(image.pixels.data());
    png_alloc_size_t size = 0;
    // The first call only measures.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, data, 0, nullptr)) {
        error = std::string("the PNG image can't be encoded: ") + png.image.message;
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, data, 0, nullptr)) {
        error = std::string("the PNG image can't be encoded: ") + png.image.message;
        out.clear();
        return false;
    }
    // The second call sets size to the bytes really written, so the buffer is trimmed to match.
    out.resize(size);
    return true;
}

bool ImageFile::ReadPng(const std::filesystem::path& file, ImageData& out, std::string& error) {
    std::string bytes;
    if (!ReadBounded(file, file.generic_string(), kFileLimit, bytes, error)) return false;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!DecodePng(std::span<const std::uint8_t>(begin, bytes.size()), out, error)) {
        error = file.generic_string() + ": " + error;
        return false;
    }
    return true;
}

bool ImageFile::WritePng(const std::filesystem::path& file, const ImageData& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // Encoding comes before the file is opened, because opening truncates it; an image that can't
    // be encoded leaves an existing file untouched.
    if (!EncodePng(image, bytes, error)) {
        error = file.generic_string() + ": " + error;
        return false;
    }
    std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
    outFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this test reports that as well as a
    // failed write.
    if (!outFile) {
        error = file.generic_string() + ": can't be written";
        return false;
    }
    return true;
}

}  // namespace Engine
