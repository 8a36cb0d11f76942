#pragma once
// PNG pictures in memory and on disk. Pixels are RGBA bytes with rows top first, in the
// order the file stores them (Texture2D flips them to its bottom-up rows). Any PNG colour
// type reads as RGBA. Pure functions: safe on any thread.

#include "platform/data/BoundedRead.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width * height, top row first
};

class ImageFile {
public:
    // The most a picture file may hold; the largest shipped is under 100 kilobytes.
    static constexpr FileLimit kFileLimit{std::size_t{32} << 20, "a picture"};

    // False with `error` saying why when the bytes are not a readable PNG.
    static bool DecodePng(std::span<const std::uint8_t> bytes, ImageData& out, std::string& error);
    // False when the image is empty or its pixel count does not match its size.
    static bool EncodePng(const ImageData& image, std::vector<std::uint8_t>& out, std::string& error);

    // The same through a file (reading at most kFileLimit); `error` names the file.
    static bool ReadPng(const std::filesystem::path& file, ImageData& out, std::string& error);
    static bool WritePng(const std::filesystem::path& file, const ImageData& image, std::string& error);
};

}  // namespace Engine
